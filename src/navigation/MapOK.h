#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace fh {

// Finds the target marker once it exists.
class MapOK : public Behaviour {
public:
    Ref<Transform> target;  // the marker's, once found
    Ref<Transform> player;  // not read

    // Every frame until found: looks for a marker among the loaded scenes.
    void Update() override;
};

}  // namespace fh
