/*
 * Turns a contact with the player into a timed knock-down: the trigger callback switches the hit
 * on and loads the frame counter, and Update counts it down and switches the hit off.
 */
#include "world/CharacterHitDetector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "world/HumanAI.h"

namespace fh {

void CharacterHitDetector::Awake() {
    if (!AI) AI = gameObject()->GetComponentInChildren<HumanAI>(true);
    if (!AI) Debug::LogError("CharacterHitDetector on " + HierarchyPath() + ": no HumanAI to knock down");
}

void CharacterHitDetector::OnTriggerEnter(Collider& other) {
    if (Once || !other.CompareTag("Player")) return;
    if (HumanAI* brain = AI.get()) brain->ToggleHit(true);
    Once = true;
    AnimationFrameCounter = kHitFrames;
}

void CharacterHitDetector::Update() {
    if (!Once) return;
    // Loaded with 120, the counter reaches 0 on the 120th Update, so the length in seconds follows
    // the frame rate.
    if (--AnimationFrameCounter > 0) return;
    if (HumanAI* brain = AI.get()) brain->ToggleHit(false);
    Once = false;
}

}  // namespace fh
