#include "common/AutoDeactivate.h"

#include "platform/core/GameObject.h"

namespace fh {

AutoDeactivate::AutoDeactivate() { Operation("DeactivateObject", [this] { DeactivateObject(); }); }

// A hide still pending from an earlier showing would cut the new one short
// (delayed operations run on while the object is hidden), so each showing
// starts its own full time.
void AutoDeactivate::OnEnable() {
    CancelInvoke("DeactivateObject");
    Invoke("DeactivateObject", DeactiveTime);
}

void AutoDeactivate::OnDisable() { CancelInvoke("DeactivateObject"); }

void AutoDeactivate::DeactivateObject() { gameObject()->SetActive(false); }

}  // namespace fh
