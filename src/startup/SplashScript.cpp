/*
 * Runs the splash as one coroutine: texts shown between fixed waits, then the scene load. Start
 * launches it and asks for the banner without waiting for it to end.
 */
#include "startup/SplashScript.h"

#include "ads/AdService.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace fh {

SplashScript::SplashScript() = default;

void SplashScript::Start() {
    StartCoroutine(LoadGame(levelName));
    AdService::ShowSmartBanner();
}

Sequence SplashScript::LoadGame(std::string sceneName) {
    Time::set_timeScale(1);
    Show("INITIALIZING Game Assets");
    co_await Wait(2);
    Show("Loading Tracks");
    co_await Wait(3);
    Show("Combining Game Assets");
    co_await Wait(2);
    Show("Varuvi Reva Voza START");
    load_ = SceneManager::LoadSceneAsync(sceneName);
    co_await Wait(1);
}

void SplashScript::Show(const char* text) {
    Text* label = timepassStrings.get();
    // A missing label is only logged, so the sequence still goes on to load the scene.
    if (!label) {
        Debug::LogError("SplashScript \"" + name() + "\": no timepassStrings text to show \"" + text + "\"");
        return;
    }
    label->set_text(text);
}

}  // namespace fh
