#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace fh {

// Shows `others` while its own object is shown and hides them when it is hidden:
// a map camera that only needs to draw while the panel showing its picture is up.
class ShownWith : public Behaviour {
public:
    std::vector<Ref<GameObject>> others;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(bool on);
};

}  // namespace fh
