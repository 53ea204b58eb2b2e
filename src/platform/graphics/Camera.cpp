/*
 * Keeps a list of enabled cameras and converts points between world, viewport and screen pixels.
 * OnEnable and OnDisable maintain the list, which main and allCameras filter again as they read
 * it. The setters here log a refused value and keep the old one, so the projections can rely on a
 * positive aspect and a near plane below the far one. Those projections share HalfHeightAt for the
 * size of the view, and the screen variants only scale by the pixel size.
 */
#include "platform/graphics/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ProcessWide.h"
#include "platform/core/Ref.h"

namespace fh {

namespace {

// Enabled cameras, so main() need not walk every object of the world.
std::vector<Ref<Camera>>& Enabled() {
    static ProcessWide<std::vector<Ref<Camera>>> cameras;
    return cameras.get();
}

bool Finite(Vector3 v) { return v.IsFinite(); }

}  // namespace

Camera* Camera::main() {
    // A reference whose camera is gone reads as null and is passed over; the next enable or
    // disable erases it.
    for (auto& ref : Enabled())
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    // Clearing keeps the capacity of a list the caller reuses.
    out.clear();
    for (auto& ref : Enabled())
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) out.push_back(c);
}

void Camera::OnEnable() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<Camera>& r) { return !r; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& r) { return !r || r.get() == this; });
}

void Camera::set_targetTexture(std::string name, int width, int height) {
    // Checked before the name is stored: SetPixelSize would refuse the size only after the texture
    // had already changed.
    if (width < 1 || height < 1) {
        Debug::LogError("Camera \"" + this->name() + "\": render texture size " + std::to_string(width) + "x" +
                        std::to_string(height) + " refused");
        return;
    }
    targetTexture_ = std::move(name);
    SetPixelSize(width, height);
}

void Camera::set_fieldOfView(float degrees) {
    // The range is negated as a whole so that NaN, which fails every comparison, is refused too.
    if (!(degrees > 0.0f && degrees < 180.0f)) {
        Debug::LogError("Camera \"" + name() + "\": field of view " + std::to_string(degrees) + " refused");
        return;
    }
    fieldOfView_ = degrees;
}

void Camera::set_orthographicSize(float size) {
    if (!std::isfinite(size)) {
        Debug::LogError("Camera \"" + name() + "\": orthographic size is not a number; kept");
        return;
    }
    orthographicSize_ = size;
}

void Camera::set_nearClipPlane(float d) {
    // Each plane is tested against the other's current value, so order matters when both move:
    // going from 0.3..1000 to 2000..5000, the far plane must be set first, or 2000 is refused.
    if (!(d > 0.0f && d < far_)) {
        Debug::LogError("Camera \"" + name() + "\": near plane " + std::to_string(d) + " refused");
        return;
    }
    near_ = d;
}

void Camera::set_farClipPlane(float d) {
    if (!(d > near_ && std::isfinite(d))) {
        Debug::LogError("Camera \"" + name() + "\": far plane " + std::to_string(d) + " refused");
        return;
    }
    far_ = d;
}

void Camera::set_aspect(float a) {
    if (!(a > 0.0f && std::isfinite(a))) {
        Debug::LogError("Camera \"" + name() + "\": aspect " + std::to_string(a) + " refused");
        return;
    }
    aspect_ = a;
}

void Camera::set_depth(float d) {
    if (!std::isfinite(d)) {
        Debug::LogError("Camera \"" + name() + "\": depth is not a number; kept");
        return;
    }
    depth_ = d;
}

void Camera::SetPixelSize(int width, int height) {
    if (width < 1 || height < 1) {
        Debug::LogError("Camera \"" + name() + "\": pixel size " + std::to_string(width) + "x" +
                        std::to_string(height) + " refused");
        return;
    }
    pixelWidth_ = width;
    pixelHeight_ = height;
    // Replaces an aspect given to set_aspect, so a custom one must be set after this call.
    aspect_ = static_cast<float>(width) / static_cast<float>(height);
}

void Camera::set_layerCullDistances(std::span<const float> distances) {
    if (distances.size() != kLayerCount) {
        Debug::LogError("Camera \"" + name() + "\": " + std::to_string(distances.size()) +
                        " cull distances given, 32 needed; kept");
        return;
    }
    // Every value is checked before the copy, so one bad entry leaves all the old distances in
    // place.
    for (float d : distances)
        if (!std::isfinite(d)) {
            Debug::LogError("Camera \"" + name() + "\": a cull distance is not a number; kept");
            return;
        }
    std::copy(distances.begin(), distances.end(), layerCull_.begin());
}

float Camera::CullDistanceFor(int layer) const {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("Camera \"" + name() + "\": no layer " + std::to_string(layer));
        return far_;
    }
    float d = layerCull_[static_cast<size_t>(layer)];
    // With the far plane at 1000, a stored 200 gives 200, 5000 gives 1000, and 0 or a negative
    // value gives 1000.
    return d > 0.0f ? std::min(d, far_) : far_;
}

bool Camera::Draws(int layer, float distance) const {
    // Must precede the shift, which is undefined for a negative count or one of 32 and up; it also
    // keeps a bad layer from logging an error in CullDistanceFor.
    if (layer < 0 || layer >= kLayerCount) return false;
    if (!(cullingMask_ & (1u << layer))) return false;
    return distance <= CullDistanceFor(layer);
}

float Camera::HalfHeightAt(float depth) const {
    // At 60 degrees and depth 10 this is 10 * tan(30 degrees), about 5.77. A negative orthographic
    // size makes both half extents negative, which mirrors the view.
    return orthographic_ ? orthographicSize_ : depth * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
}

// A viewport point at `depth` along the camera's axis, in the camera's own frame.
Vector3 Camera::ViewportToLocal(Vector3 vp, float depth) const {
    float halfH = HalfHeightAt(depth);
    float halfW = halfH * aspect_;
    // Maps 0..1 to -1..1 around the axis: x = 0.5 gives 0, and x = 0.75 gives half of halfW.
    return {(vp.x * 2.0f - 1.0f) * halfW, (vp.y * 2.0f - 1.0f) * halfH, depth};
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Transform* t = transform();
    Vector3 pos = t ? t->position() : Vector3{};
    Quaternion rot = t ? t->rotation() : Quaternion::identity();
    if (!Finite(viewportPoint)) {
        Debug::LogError("Camera \"" + name() + "\": viewport point is not a number");
        return {pos, rot * Vector3::forward()};
    }
    Vector3 onNear = ViewportToLocal(viewportPoint, near_);
    // Orthographic rays are parallel and differ only in their start. Perspective rays run from the
    // camera through the point on the near plane, so they need near_ above zero to have a
    // direction.
    Vector3 dir = orthographic_ ? Vector3::forward() : onNear.normalized();
    return {pos + rot * onNear, (rot * dir).normalized()};
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    return ViewportPointToRay({screenPoint.x / static_cast<float>(pixelWidth_),
                               screenPoint.y / static_cast<float>(pixelHeight_), screenPoint.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform* t = transform();
    Vector3 local = t ? t->InverseTransformDirection(world - t->position()) : world;
    float halfH = HalfHeightAt(local.z);
    float halfW = halfH * aspect_;
    // On the camera's own plane a perspective projection has no answer; keep the
    // result finite rather than dividing by zero.
    if (std::fabs(halfH) < Mathf::Epsilon) return {0.5f, 0.5f, local.z};
    // Behind the camera a perspective halfH is negative like local.z, so x and y come out mirrored
    // and can still fall within 0..1; callers must check that z is positive.
    return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 vp = WorldToViewportPoint(world);
    return {vp.x * static_cast<float>(pixelWidth_), vp.y * static_cast<float>(pixelHeight_), vp.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
    const Transform* t = transform();
    // Here z is the depth, unlike in the rays: with z = 0 a perspective camera returns its own
    // position for any finite x and y.
    Vector3 local = ViewportToLocal(viewportPoint, viewportPoint.z);
    return t ? t->position() + t->rotation() * local : local;
}

}  // namespace fh
