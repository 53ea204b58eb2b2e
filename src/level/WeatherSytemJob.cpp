/*
 * Schedules GetPlayer by name each time the component is enabled, and one second later parents the
 * designer object to whichever vehicle is active then.
 */
#include "level/WeatherSytemJob.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
constexpr float kFindDelay = 1.0f;
}  // namespace

// This name must match the string that OnEnable cancels and schedules.
WeatherSytemJob::WeatherSytemJob() { Operation("GetPlayer", [this] { GetPlayer(); }); }

// Once per showing: a call left from an earlier showing is replaced.
void WeatherSytemJob::OnEnable() {
    CancelInvoke("GetPlayer");
    Invoke("GetPlayer", kFindDelay);
}

void WeatherSytemJob::GetPlayer() {
    GameManager* game = GameManager::Instance();
    GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    GameObject* carried = playerTransform.get();
    // There is no retry: the object keeps its parent until the next showing.
    if (!player || !carried) {
        Debug::LogWarning(HierarchyPath() + ": WeatherSytemJob has no active player or nothing to carry");
        return;
    }
    carried->transform()->SetParent(player->transform(), true);
}

}  // namespace fh
