/*
 * Turns the player's first contact with the trigger into one checkpoint step, a spawned copy of
 * the coins and a sound, then destroys its own object.
 */
#include "level/Test.h"

#include "level/Checkpointmanager.h"
#include "level/TargetVolume.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace fh {

void Test::OnTriggerEnter(Collider& other) {
    if (!TargetVolume::IsPlayer(other) || taken_) return;
    taken_ = true;
    Debug::Log("hgbhj");
    // A missing manager costs only the checkpoint step: the coins, the sound and the removal still
    // follow.
    if (Checkpointmanager* chain = Checkpointmanager::Instance())
        chain->cgkpoitckh();
    else
        Debug::LogWarning(HierarchyPath() + ": Test finds no checkpoint manager");
    Instantiate(coins);
    if (AudioSource* sound = audioss.get()) sound->Play();
    Object::Destroy(gameObject());
}

}  // namespace fh
