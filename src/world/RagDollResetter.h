#pragma once
#include "platform/core/Component.h"

namespace fh {

// Snaps a ragdoll's part back to its place under its parent whenever the part's
// object is hidden, so the ragdoll shown again starts from its rest pose.
class RagDollResetter : public Component {
public:
    void OnDisable() override;
};

}  // namespace fh
