#include "common/DeactiveDelay.h"

#include "platform/core/GameObject.h"

namespace fh {

DeactiveDelay::DeactiveDelay() { Operation("Deactivate", [this] { Deactivate(); }); }

void DeactiveDelay::Awake() { _LifeTime = LifeTime; }

// As with AutoDeactivate: a hide left over from an earlier showing must not cut
// the new showing short.
void DeactiveDelay::OnEnable() {
    CancelInvoke("Deactivate");
    Invoke("Deactivate", LifeTime);
}

void DeactiveDelay::OnDisable() {
    CancelInvoke("Deactivate");
    LifeTime = _LifeTime;
}

void DeactiveDelay::Deactivate() { gameObject()->SetActive(false); }

}  // namespace fh
