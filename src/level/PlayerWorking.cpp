/*
 * One second after being enabled, moves its own object under the game controller's active player;
 * without one it logs a warning.
 */
#include "level/PlayerWorking.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
constexpr float kFindDelay = 1.0f;
}  // namespace

PlayerWorking::PlayerWorking() { Operation("GetPlayer", [this] { GetPlayer(); }); }

// Once per showing: a call left from an earlier showing is replaced.
void PlayerWorking::OnEnable() {
    CancelInvoke("GetPlayer");
    Invoke("GetPlayer", kFindDelay);
}

void PlayerWorking::GetPlayer() {
    GameManager* game = GameManager::Instance();
    GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    if (!player) {
        Debug::LogWarning(HierarchyPath() + ": PlayerWorking finds no active player");
        return;
    }
    // Reached only with a player found, so a failed lookup leaves the earlier reference and parent
    // as they were.
    playerTransform = player;
    transform()->SetParent(player->transform(), true);
}

}  // namespace fh
