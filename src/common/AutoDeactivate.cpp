#include "common/AutoDeactivate.h"

#include "platform/core/GameObject.h"

namespace fh {

AutoDeactivate::AutoDeactivate() { Operation("DeactivateObject", [this] { DeactivateObject(); }); }

void AutoDeactivate::OnEnable() { Invoke("DeactivateObject", DeactiveTime); }

void AutoDeactivate::DeactivateObject() { gameObject()->SetActive(false); }

}  // namespace fh
