/*
 * Reports a passed course when a collider tagged Player meets this trigger volume, then swaps the
 * marker effect for the victory one. All three trigger callbacks share Finish, where Once stops
 * repeats.
 */
#include "ramp/FinishCollider.h"

#include "common/Placement.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "ramp/RampModeGameManager.h"

namespace fh {

void FinishCollider::OnTriggerEnter(Collider& other) { Finish(other); }
void FinishCollider::OnTriggerStay(Collider& other) { Finish(other); }
void FinishCollider::OnTriggerExit(Collider& other) { Finish(other); }

void FinishCollider::Finish(const Collider& other) {
    if (Once || !other.CompareTag("Player")) return;
    Once = true;
    if (RampModeGameManager* ramp = RampModeGameManager::Instance())
        ramp->GameOver(true);
    else
        Debug::LogError("FinishCollider: no ramp controller to report the pass to");
    // The effects swap even when no controller took the report.
    Place::Show(ColliderParticles, false);
    Place::Show(VictoryParticles, true);
}

}  // namespace fh
