#pragma once

#include "platform/core/Component.h"

namespace fh {

class GameObject;

// Settings shared by a subtree of UI elements: a transparency that multiplies
// down the tree, and whether its elements take clicks at all.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not a number is refused with an error line.
    void set_alpha(float a);
    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool on) { blocksRaycasts_ = on; }
    // Groups above this one stop applying to its subtree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void set_ignoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // Whether the enabled groups on `go` and above it let its elements be used.
    static bool AllowsInteraction(const GameObject& go);
    // Whether they let pointer hits reach its elements.
    static bool AllowsRaycasts(const GameObject& go);
    // Product of the enabled groups' alphas on `go` and above it.
    static float EffectiveAlpha(const GameObject& go);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace fh
