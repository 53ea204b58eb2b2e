#include "platform/boot/Platform.h"

#include <cstdlib>
#include <system_error>

#include "platform/services/prefs/Prefs.h"

namespace fh {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "farmhaul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "farmhaul";
    return std::filesystem::current_path() / "farmhaul-data";
}

std::unique_ptr<Engine> CreateEngine(const PlatformOptions& options) {
    EngineOptions eo = options.engine;
    if (eo.dataDir.empty()) eo.dataDir = DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(eo.dataDir, ec);
    auto engine = std::make_unique<Engine>(eo);
    if (options.setupLog) options.setupLog(engine->log());
    for (auto& category : options.trace) engine->log().EnableTrace(category);
    if (ec) Debug::LogError("Cannot create the data folder " + eo.dataDir.string() + ": " + ec.message());

    engine->AddService(std::make_unique<Prefs>(eo.dataDir / "prefs.sqlite3"));
    return engine;
}

}  // namespace fh
