/*
 * Turns a held button into aimed throws. Each frame Update casts a ray through the middle of the
 * view, finds the aim point and turns the character, then throws if the cool-down is over. A throw
 * clears canThrow and schedules CanthrowEnable to set it again. ShootWeb also keeps its target in
 * point, which ThrowRopeHere uses to throw at the same spot.
 */
#include "world/WebThrowBase.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

WebThrowBase::WebThrowBase() {
    Operation("ThrowRopeHere", [this] { ThrowRopeHere(); });
    Operation("CustomActionFinish", [this] { CustomActionFinish(); });
    Operation("CanthrowEnable", [this] { CanthrowEnable(); });
}

// The object that turns and whose colliders the aim looks through.
Transform* WebThrowBase::Body() const {
    // The body may belong to another object than this component, and then that object is the one
    // to turn and to ignore in the aim.
    if (const Rigidbody* body = rigidbody.get()) return body->transform();
    return transform();
}

void WebThrowBase::Missing(const char* what, const char* so, bool& reported) {
    if (!reported) Debug::LogError(HierarchyPath() + ": the web throw has no " + what + ": " + so);
    reported = true;
}

Vector3 WebThrowBase::AimPoint(const Ray& ray) const {
    const Transform* self = Body();
    // The first hit that is not the thrower's own is taken, so this relies on the hits coming
    // nearest first.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, maxDistance)) {
        const Transform* at = hit.collider ? hit.collider->transform() : nullptr;
        if (at && self && (at == self || at->IsChildOf(self))) continue;
        return hit.point;
    }
    return ray.GetPoint(maxDistance);
}

void WebThrowBase::Face(Vector3 direction) {
    const Vector3 flat{direction.x, 0, direction.z};
    if (flat.sqrMagnitude() == 0) return;  // looking straight down: no heading to take
    Body()->set_rotation(Quaternion::LookRotation(flat, Vector3::up()));
}

void WebThrowBase::ThrowWeb(Vector3 target) {
    if (!webTemplate) {
        Missing("web template", "no web is thrown", noTemplateReported_);
        return;
    }
    // Unlike a missing template, this does not stop the throw: the web starts from the component's
    // own transform.
    if (!webThrowPoint) Missing("throw point", "webs start at the character's feet", noThrowPointReported_);
    const Transform* from = webThrowPoint ? webThrowPoint.get() : transform();
    GameObject* web = Instantiate(webTemplate, from->position(), from->rotation());
    if (web) web->transform()->LookAt(target);
}

void WebThrowBase::ShootWeb(Vector3 target) {
    ThrowWeb(target);
    point = target;
    // Each shot stops the body dead, vertical speed included.
    if (Rigidbody* body = rigidbody.get()) body->set_velocity(Vector3::zero());
    isActive = true;
}

void WebThrowBase::ThrowRopeHere() { ThrowWeb(point); }

void WebThrowBase::CustomActionFinish() { isActive = false; }

void WebThrowBase::CanthrowEnable() { canThrow = true; }

void WebThrowBase::Update() {
    if (!Input::GetButton(kButton)) return;
    Debug::Log("Input trigger.................");
    const Camera* view = camera.get();
    if (!view) {
        Missing("camera to aim with", "no web is thrown", noCameraReported_);
        return;
    }
    // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre at any resolution.
    const Ray ray = view->ViewportPointToRay({0.5f, 0.5f, 0});
    const Vector3 aim = AimPoint(ray);
    // Comes before the cool-down test, so the character keeps turning with the camera between
    // throws.
    Face(ray.direction);
    if (!canThrow) return;
    ShootWeb(aim);
    canThrow = false;
    Invoke("CanthrowEnable", kCoolDown);
}

}  // namespace fh
