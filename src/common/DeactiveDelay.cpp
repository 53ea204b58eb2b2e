#include "common/DeactiveDelay.h"

#include "platform/core/GameObject.h"

namespace fh {

DeactiveDelay::DeactiveDelay() { Operation("Deactivate", [this] { Deactivate(); }); }

void DeactiveDelay::Awake() { _LifeTime = LifeTime; }

void DeactiveDelay::OnEnable() { Invoke("Deactivate", LifeTime); }

// As with AutoDeactivate: a hide left pending must not cut the next showing short.
void DeactiveDelay::OnDisable() {
    CancelInvoke("Deactivate");
    LifeTime = _LifeTime;
}

void DeactiveDelay::Deactivate() { gameObject()->SetActive(false); }

}  // namespace fh
