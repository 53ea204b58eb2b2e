/*
 * Builds an engine from the platform options: it settles the data folder, constructs the engine,
 * sets up its log and then adds the services one by one. The engine and the store are given the
 * same settled folder. The order of the AddService calls matters, since the engine walks its
 * services in sequence in each phase of a frame and again at shutdown.
 */
#include "platform/boot/Platform.h"

#include <cstdlib>

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PointerEvents.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/analytics/Analytics.h"
#include "platform/services/files/DataFolder.h"
#include "platform/services/os/OSService.h"
#include "platform/services/prefs/Prefs.h"
#include "platform/services/remoteconfig/RemoteConfig.h"
#include "platform/ui/UiEventSystem.h"

namespace fh {

std::filesystem::path DefaultDataDir() {
    // A variable that is set but empty counts as unset, or the path would come out relative to the
    // working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "farmhaul";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "farmhaul";
    return std::filesystem::current_path() / "farmhaul-data";
}

std::unique_ptr<Engine> CreateEngine(const PlatformOptions& options) {
    EngineOptions eo = options.engine;
    if (eo.dataDir.empty()) eo.dataDir = DefaultDataDir();
    // Private to the player, like everything the services keep in it.
    std::string folderError;
    // Tried before the engine exists, so the outcome is kept until there is a log to report it to.
    const bool folderMade = DataFolder::Create(eo.dataDir, &folderError);
    auto engine = std::make_unique<Engine>(eo);
    if (options.setupLog) options.setupLog(engine->log());
    for (auto& category : options.trace) engine->log().EnableTrace(category);
    // Comes after `setupLog` has prepared the logger. A missing folder does not stop the start:
    // the services below are still added.
    if (!folderMade) Debug::LogError("Cannot create the data folder " + eo.dataDir.string() + ": " + folderError);

    engine->AddService(std::make_unique<InputSystem>());
    // Right after the input's snapshot: the UI takes its pointers before anything reads them.
    engine->AddService(std::make_unique<UiEventSystem>());
    // Before any scene exists: colliders join the world when they are enabled.
    engine->AddService(std::make_unique<PhysicsWorld>());
    engine->AddService(std::make_unique<PointerEvents>());
    // Takes the path from `eo`, since the folder in `options.engine` may have been left empty.
    engine->AddService(std::make_unique<Prefs>(eo.dataDir / "prefs.sqlite3"));
    engine->AddService(std::make_unique<OSService>());
    engine->AddService(std::make_unique<AudioSystem>());
    engine->AddService(std::make_unique<NavMesh>());
    engine->AddService(std::make_unique<RemoteConfig>(*engine, RemoteConfigOptions{options.remoteConfigUrl}));
    AnalyticsOptions analytics;
    analytics.uploadUrl = options.analyticsUrl;
    engine->AddService(std::make_unique<Analytics>(*engine, analytics));
    AdNetworkConfig ads;
    // Text wins when a path is given too; with neither, the network gets a default-constructed
    // configuration.
    if (options.adsConfigText)
        ads = AdNetworkConfig::Parse(*options.adsConfigText, engine->log());
    else if (!options.adsConfig.empty())
        ads = AdNetworkConfig::Load(options.adsConfig, engine->log());
    engine->AddService(std::make_unique<AdNetwork>(*engine, std::move(ads)));
    return engine;
}

}  // namespace fh
