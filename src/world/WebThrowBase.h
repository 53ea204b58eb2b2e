#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace fh {

class Animator;
class Camera;
class Rigidbody;
class Transform;

// What both web-throwing characters share. While the on-screen button "web" is
// held the character faces where the camera looks, flattened on the ground, and
// at most once a second throws a web from its throw point towards the spot at
// the centre of the view: the first thing the camera's centre ray meets within
// maxDistance, or the point of the ray at that distance.
//
// The ray passes through the thrower's own colliders: a camera behind the
// character looks through its body, and a web aimed at its own back goes nowhere.
class WebThrowBase : public Behaviour {
public:
    WebThrowBase();

    bool canThrow = true;          // the cool-down is over
    Ref<Transform> webThrowPoint;  // where webs start, and their orientation before they turn to the aim
    Ref<Rigidbody> rigidbody;      // the character's body; its object turns to face the aim
    float coolDownTime = 1.0f;     // not read: the cool-down is kCoolDown
    float maxDistance = 40.0f;     // reach of the aim ray
    Ref<Camera> camera;            // the view whose centre is the aim
    Prefab webTemplate;
    bool isActive = false;         // a throw is under way; cleared by CustomActionFinish
    Ref<Animator> anim;
    Vector3 point;                 // the last aim point

    static constexpr float kCoolDown = 1.0f;
    static constexpr const char* kButton = "web";

    void ShootWeb(Vector3 target);
    // Entry points for the throw animation's events.
    void ThrowRopeHere();
    void CustomActionFinish();
    void CanthrowEnable();

    // The aim along `ray`: its first hit within maxDistance that is not the
    // thrower itself, else the point at maxDistance.
    Vector3 AimPoint(const Ray& ray) const;

    void Update() override;

private:
    // A copy of the web turned to look at `target`, or none (an error line) without a template.
    void ThrowWeb(Vector3 target);
    void Face(Vector3 direction);
    Transform* Body() const;
    // One error line per missing part, naming the character.
    void Missing(const char* what, const char* so, bool& reported);

    bool noTemplateReported_ = false;
    bool noThrowPointReported_ = false;
    bool noCameraReported_ = false;
};

}  // namespace fh
