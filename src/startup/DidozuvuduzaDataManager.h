#pragma once
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/services/remoteconfig/RemoteConfigTask.h"
#include "startup/ServerGameData.h"

namespace fh {

// The remote configuration manager: fetches the configuration text at start-up,
// caches it in the store and applies it. It lives from the first scene to the end
// of the run, so the level scene can read the record through Instance().
class DidozuvuduzaDataManager : public Behaviour {
public:
    // Published before the rest of its scene wakes.
    static constexpr int kExecutionOrder = kPublisherOrder;

    DidozuvuduzaDataManager();

    std::string ConfigDataString;
    std::string ConfigDataKey;
    RemoteConfigTask fetchTask;
    ServerGameData _ServerGameData;  // the designer's record until a fetched text replaces it

    // The last manager enabled; null before one is, or once it is destroyed.
    static DidozuvuduzaDataManager* Instance();

    void OnEnable() override;
    void Start() override;

    void FetchData();
    void SetDataFromPrefs();
    void ApplyChanges();
    void SetDataFromServer(std::string_view DataString);

private:
    Sequence WaitForFetch();
};

}  // namespace fh
