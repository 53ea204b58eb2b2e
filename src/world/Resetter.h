#pragma once
#include "platform/core/Component.h"

namespace fh {

// Brings a pooled copy back to how it was made, before its spawner shows it again.
class Resetter : public Component {
public:
    void ResetToOriginalState();
};

}  // namespace fh
