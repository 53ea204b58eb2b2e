#include "common/AutoDeactivate.h"

#include "platform/core/GameObject.h"

namespace fh {

AutoDeactivate::AutoDeactivate() { Operation("DeactivateObject", [this] { DeactivateObject(); }); }

void AutoDeactivate::OnEnable() { Invoke("DeactivateObject", DeactiveTime); }

// Delayed operations run on while the object is hidden: a hide left pending would
// cut the next showing short, so each showing starts its own full time.
void AutoDeactivate::OnDisable() { CancelInvoke("DeactivateObject"); }

void AutoDeactivate::DeactivateObject() { gameObject()->SetActive(false); }

}  // namespace fh
