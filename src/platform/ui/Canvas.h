#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fh {

// The root of a UI tree. Its elements are laid out in canvas units, a screen of
// `referenceResolution` at scale 1, and scaled to the real screen: by width, by
// height or between them (`matchWidthOrHeight` 0..1), times the player's UI scale.
// Canvases draw over the 3D view in increasing `sortingOrder`.
class Canvas : public Component {
public:
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Enabled canvases of active objects, by sorting order, then in the order enabled.
    static std::vector<Canvas*> allCanvases();
    // The same into a list kept by the caller (the front-end asks every frame).
    static void allCanvases(std::vector<Canvas*>& out);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fh
