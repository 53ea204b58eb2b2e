/*
 * Passes footstep events to the sound interface, true for the right foot and false for the left,
 * and a second after the start raises a flag on the game manager if one exists.
 */
#include "world/FootStepsSounds.h"

#include "level/GameManager.h"
#include "common/SoundManager.h"

namespace fh {

FootStepsSounds::FootStepsSounds() {
    Operation("RightFootSound", [this] { RightFootSound(); });
    Operation("LeftFootSound", [this] { LeftFootSound(); });
    Operation("Isboolinvoke", [this] { Isboolinvoke(); });
}

void FootStepsSounds::RightFootSound() { Sounds::PlayFootSound(true); }

void FootStepsSounds::LeftFootSound() { Sounds::PlayFootSound(false); }

void FootStepsSounds::Isboolinvoke() {
    if (GameManager* game = GameManager::Instance()) game->isplayerbool = true;
}

void FootStepsSounds::Start() { Invoke("Isboolinvoke", 1.0f); }

}  // namespace fh
