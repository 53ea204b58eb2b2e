#pragma once
#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace fh {

class InputSystem;

// Press and drag callbacks on colliders (a map plane dragged with a finger). When
// pointer button 0 (the mouse, or the first finger) goes down, a ray through the
// pointer from each camera, nearest camera to the screen first (highest depth),
// looks for a collider on the layers that camera draws; the object hit gets
// OnPointerDown. While the button stays held, each frame the pointer moved
// gives that same object OnDrag, wherever the pointer is now. Releasing ends it.
// The UI comes first: a press that began over a UI element reaches no collider,
// and a drag pauses while the pointer is over one. A camera that draws into a
// texture is pointed through the RawImage showing that texture.
// Callbacks go to the object's enabled components that have started, after the
// frame's physics steps and before Update (EngineService::BeforeUpdate).
class PointerEvents final : public EngineService {
public:
    static PointerEvents* Current();

    // The object the held press started on; null when none or it is gone.
    GameObject* pressed() const { return pressed_.get(); }

    void BeforeUpdate() override;

private:
    GameObject* ObjectUnderPointer(const InputSystem& input) const;
    // Calls `hook` on each listening component of `go`; callbacks may change
    // anything, so each call starts from the object again.
    template <class Hook>
    static void Deliver(const Ref<GameObject>& go, const char* name, Hook hook);

    Ref<GameObject> pressed_;
};

}  // namespace fh
