/*
 * Keeps a shared list of enabled cameras, picks the live one from it, and works out where a camera
 * wants to stand and look. OnEnable and OnDisable maintain the list; Live and Enabled read it,
 * skipping entries that are gone or inactive. Placement is computed afresh on each call, so it
 * follows moving targets.
 */
#include "platform/animation/VirtualCamera.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Transform.h"

namespace fh {

namespace {

struct Registry {
    std::vector<Ref<VirtualCamera>> cameras;
    // Never goes down when cameras leave, so a re-enabled camera outranks its equals again.
    uint64_t lastOrder = 0;
};

// Enabled virtual cameras, so a rig need not search the scene every frame.
Registry& Cameras() {
    static ProcessWide<Registry> registry;
    return registry.get();
}

}  // namespace

std::vector<VirtualCamera*> VirtualCamera::Enabled() {
    std::vector<VirtualCamera*> out;
    for (auto& ref : Cameras().cameras)
        if (VirtualCamera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (auto& ref : Cameras().cameras) {
        VirtualCamera* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // With priority/order pairs 10/1, 10/3 and 5/4 the second wins: order counts only between
        // equal priorities.
        if (!best || c->priority() > best->priority() ||
            (c->priority() == best->priority() && c->enableOrder() > best->enableOrder()))
            best = c;
    }
    return best;
}

void VirtualCamera::OnEnable() {
    Registry& r = Cameras();
    std::erase_if(r.cameras, [](const Ref<VirtualCamera>& c) { return !c; });
    r.cameras.emplace_back(this);
    enableOrder_ = ++r.lastOrder;
}

void VirtualCamera::OnDisable() {
    std::erase_if(Cameras().cameras, [this](const Ref<VirtualCamera>& c) { return !c || c.get() == this; });
}

void VirtualCamera::set_fieldOfView(float degrees) {
    // Written as a negated range so that NaN is refused too.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        Debug::LogError("VirtualCamera \"" + name() + "\": field of view " + std::to_string(degrees) + " refused");
        return;
    }
    fieldOfView_ = degrees;
}

Vector3 VirtualCamera::DesiredPosition() const {
    // An unrotated, unscaled target at (10, 0, 0) with offset (0, 2, -6) gives (10, 2, -6).
    if (Transform* f = follow_.get()) return f->TransformPoint(followOffset_);
    const Transform* t = transform();
    return t ? t->position() : Vector3{};
}

Quaternion VirtualCamera::DesiredRotation() const {
    Vector3 pos = DesiredPosition();
    if (Transform* target = lookAt_.get()) {
        Vector3 dir = target->position() - pos;
        // A target practically at the camera's position gives no direction to look along, so the
        // camera's own rotation is used.
        if (dir.sqrMagnitude() > Mathf::Epsilon) return Quaternion::LookRotation(dir);
    }
    const Transform* t = transform();
    return t ? t->rotation() : Quaternion::identity();
}

}  // namespace fh
