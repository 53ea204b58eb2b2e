/*
 * Brings the remote configuration from the service into _ServerGameData. Start sets the service
 * up, logs the splash event and calls FetchData, which starts a fetch and leaves WaitForFetch to
 * finish it over later frames. That coroutine activates the result, stores the text under
 * FireBaseConfigData and applies it; SetDataFromPrefs applies the stored text without the service.
 * Both routes end in ApplyChanges and SetDataFromServer, where the text is parsed.
 */
#include "startup/DidozuvuduzaDataManager.h"

#include <fmt/format.h>

#include "ads/AnalyticsEvents.h"
#include "ads/AnalyticsLogger.h"
#include "common/RequiredService.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "platform/core/Ref.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/services/remoteconfig/RemoteConfig.h"
#include "startup/StoredKeys.h"

namespace fh {

namespace {

RemoteConfig* Service() {
    return RequiredService<RemoteConfig>("DidozuvuduzaDataManager", "remote configuration service");
}

}  // namespace

DidozuvuduzaDataManager::DidozuvuduzaDataManager() : ConfigDataKey(keys::FireBaseConfigData.name) {
    Operation("FetchData", [this] { FetchData(); });
    Operation("SetDataFromPrefs", [this] { SetDataFromPrefs(); });
    Operation("ApplyChanges", [this] { ApplyChanges(); });
}

DidozuvuduzaDataManager* DidozuvuduzaDataManager::Instance() { return Registration<DidozuvuduzaDataManager>::Get(); }

void DidozuvuduzaDataManager::OnEnable() {
    Registration<DidozuvuduzaDataManager>::Register(*this, *this);
    Object::DontDestroyOnLoad(gameObject());
}

void DidozuvuduzaDataManager::Start() {
    RemoteConfig* rc = Service();
    // Without the service the splash event is still logged, and FetchData returns early.
    if (rc) {
        rc->SetSettings(RemoteConfigSettings{0, 0});
        rc->SetDefaults(RemoteConfigValues{{ConfigDataKey, ""}});
    }
    AnalyticsLogger::Instance()->LogEvent(events::SplashScreen);
    FetchData();
}

void DidozuvuduzaDataManager::FetchData() {
    RemoteConfig* rc = Service();
    if (!rc) return;
    fetchTask = rc->Fetch(0);
    StartCoroutine(WaitForFetch());
}

Sequence DidozuvuduzaDataManager::WaitForFetch() {
    while (!fetchTask.IsCompleted()) co_await EndOfFrame();
    // Looked up again, since frames may have passed since FetchData held its pointer.
    RemoteConfig* rc = Service();
    if (!rc) co_return;
    // A failed fetch is no reason to stop: the service still answers its defaults.
    rc->Activate();
    ConfigDataString = rc->GetString(ConfigDataKey);
    // Stored before it is parsed, so a text that SetDataFromServer rejects is kept in the store
    // too.
    keys::FireBaseConfigData.Set(ConfigDataString);
    PlayerPrefs::Save();
    ApplyChanges();
}

void DidozuvuduzaDataManager::SetDataFromPrefs() {
    ConfigDataString = keys::FireBaseConfigData.Get();
    ApplyChanges();
}

void DidozuvuduzaDataManager::ApplyChanges() {
    // An empty text leaves the current record as it is.
    if (ConfigDataString.empty()) return;
    SetDataFromServer(ConfigDataString);
}

void DidozuvuduzaDataManager::SetDataFromServer(std::string_view DataString) {
    std::string error;
    std::vector<std::string> warnings;
    auto parsed = ServerGameData::Parse(DataString, error, &warnings);
    if (!parsed) {
        Debug::LogError("Remote game configuration ignored: " + error);
        return;
    }
    for (const std::string& w : warnings) Debug::LogWarning("Remote game configuration: " + w);
    // The record is replaced whole: a member the new text lacks becomes 0 and does not keep its
    // earlier value.
    _ServerGameData = *parsed;
    Debug::Log(fmt::format("Remote game configuration applied: TimeToForceDisplayAd {} s, farmcity {}",
                           _ServerGameData.TimeToForceDisplayAd, _ServerGameData.farmcity));
}

}  // namespace fh
