/*
 * Turns the player's entry into a trigger volume into a game-over panel and a delayed level
 * restart through GameManager.
 */
#include "level/Gameovertrigger.h"

#include "common/Placement.h"
#include "level/GameManager.h"
#include "level/TargetVolume.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace fh {

namespace {
constexpr float kRestartDelay = 0.5f;
}  // namespace

Gameovertrigger::Gameovertrigger() { Operation("isove", [this] { isove(); }); }

void Gameovertrigger::OnTriggerEnter(Collider& other) {
    if (!TargetVolume::IsPlayer(other) || Once) return;
    Place::Show(gameoverpannel, true);
    // Invoke finds the method by the string registered in the constructor, so the two must match.
    Invoke("isove", kRestartDelay);
    // Later entries during the delay are ignored, so the restart is scheduled once.
    Once = true;
}

void Gameovertrigger::isove() {
    GameManager* game = GameManager::Instance();
    if (!game) {
        Debug::LogWarning(HierarchyPath() + ": Gameovertrigger has no game controller to restart the level");
        return;
    }
    game->Restart();
}

}  // namespace fh
