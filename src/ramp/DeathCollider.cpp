/*
 * Reports a failed course when a collider tagged Player meets this trigger volume. Enter, stay and
 * exit all lead to Fail, and the shared Once flag lets a single report through.
 */
#include "ramp/DeathCollider.h"

#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "ramp/RampModeGameManager.h"

namespace fh {

void DeathCollider::OnTriggerEnter(Collider& other) { Fail(other); }
void DeathCollider::OnTriggerStay(Collider& other) { Fail(other); }
void DeathCollider::OnTriggerExit(Collider& other) { Fail(other); }

void DeathCollider::Fail(const Collider& other) {
    if (Once || !other.CompareTag("Player")) return;
    // Set even when no controller is found, so the error below is logged once, not on each
    // contact.
    Once = true;
    if (RampModeGameManager* ramp = RampModeGameManager::Instance())
        ramp->GameOver(false);
    else
        Debug::LogError("DeathCollider: no ramp controller to report the fail to");
}

}  // namespace fh
