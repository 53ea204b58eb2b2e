/*
 * Each frame BeforeUpdate reads button 0 and does one of three things: picks an object by raycast,
 * forgets the held one, or sends it a drag. The pick stays in pressed_, so later frames reach the
 * same object without another raycast and find null once it is gone. Deliver then runs the hook on
 * the object's components one at a time.
 */
#include "platform/physics/PointerEvents.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Safely.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/UiEventSystem.h"

namespace fh {

PointerEvents* PointerEvents::Current() {
    Engine* e = Engine::TryGet();
    return e ? e->GetService<PointerEvents>() : nullptr;
}

GameObject* PointerEvents::ObjectUnderPointer(const InputSystem& input) const {
    std::vector<Camera*> cameras = Camera::allCameras();
    // The camera drawn last is on top of the others.
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth() > b->depth(); });
    Vector2 p = input.pointerPosition();
    UiEventSystem* ui = UiEventSystem::Current();
    for (Camera* camera : cameras) {
        Ray ray;
        if (camera->targetTexture().empty()) {
            ray = camera->ScreenPointToRay({p.x, p.y, 0});
        } else {
            // A camera drawing into a texture is seen only through the picture of it (the big map).
            std::optional<Vector2> seen = ui ? ui->TexturePoint(camera->targetTexture(), p) : std::nullopt;
            if (!seen) continue;
            ray = camera->ViewportPointToRay({seen->x, seen->y, 0});
        }
        // With a near plane at 0.3 and a far plane at 1000 the ray reaches 999.7.
        float reach = camera->farClipPlane() - camera->nearClipPlane();
        RaycastHit hit;
        if (Physics::Raycast(ray, hit, reach, static_cast<int>(camera->cullingMask()))) return hit.gameObject;
    }
    return nullptr;
}

template <class Hook>
void PointerEvents::Deliver(const Ref<GameObject>& go, const char* name, Hook hook) {
    for (size_t i = 0;; ++i) {
        // Object and list are read again on each pass, since the last hook may have destroyed the
        // one or shortened the other.
        GameObject* target = go.get();
        if (!target || i >= target->components().size()) return;
        Component* c = target->components()[i].get();
        if (c->destroyed() || !c->isActiveAndEnabled() || !c->life().started) continue;
        Safely(*c, name, [&] { hook(*c); });
    }
}

void PointerEvents::BeforeUpdate() {
    Engine& engine = Engine::Get();
    const InputSystem* input = engine.GetService<InputSystem>();
    if (!input) return;
    // A press or drag over the UI is the UI's (a tap on a button over the map).
    const UiEventSystem* ui = UiEventSystem::Current();
    if (input->GetKeyDown(KeyCode::Mouse0)) {
        // A press on the UI stores null, so the rest of that hold delivers nothing, even after the
        // pointer leaves the UI.
        pressed_ = ui && ui->pointerPressOnUi() ? nullptr : ObjectUnderPointer(*input);
        Deliver(pressed_, "OnPointerDown", [](Component& c) { c.OnPointerDown(); });
        return;
    }
    if (!input->GetKey(KeyCode::Mouse0)) {
        pressed_ = nullptr;
        return;
    }
    // pressed_ is kept here, so a drag paused over the UI resumes once the pointer is off it.
    if (input->pointerDelta() == Vector2{} || (ui && ui->pointerOverUi())) return;
    Deliver(pressed_, "OnDrag", [](Component& c) { c.OnDrag(); });
}

}  // namespace fh
