/*
 * Passes the game's requests to the running engine or its OSService, looked up afresh on each call
 * so that no pointer is kept here. Without them a request is dropped and a query gives false or an
 * empty path; only OpenURL and KeepScreenAwake log that.
 */
#include "platform/services/os/OS.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Version.h"
#include "platform/services/os/OSService.h"

namespace fh::OS {

namespace {
// Null both when no engine runs and when the engine has no OSService; callers treat the two alike.
OSService* Service() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetService<OSService>() : nullptr;
}
}  // namespace

bool OpenURL(std::string_view url) {
    OSService* os = Service();
    if (!os) {
        Debug::LogError("OS: no OS service to open " + OSService::ForLog(url));
        return false;
    }
    return os->OpenURL(url);
}

void Quit() {
    Engine* engine = Engine::TryGet();
    if (!engine) return;
    Trace::Emit("os", "quit requested");
    engine->RequestQuit();
}

void KeepScreenAwake(bool on) {
    if (OSService* os = Service()) {
        os->KeepScreenAwake(on);
        return;
    }
    Debug::LogError("OS: no OS service to keep the screen awake");
}

bool screenAwake() {
    OSService* os = Service();
    return os && os->screenAwake();
}

std::string Version() { return kProjectVersion; }

std::filesystem::path persistentDataPath() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->options().dataDir : std::filesystem::path{};
}

}  // namespace fh::OS
