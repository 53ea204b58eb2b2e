#pragma once
#include "platform/audio/AudioClip.h"
#include "world/AnimBehaviour.h"

namespace fh {

class OnScreenJoystick;
class Transform;

// The bull the player steers with an on-screen stick: every physics step the
// stick's axes become the movement input. Health only counts down; dying is the
// animation's business.
class BullController : public AnimBehaviour {
public:
    BullController();

    Ref<Transform> raypoint;
    float Health = 100.0f;
    AudioClipPtr die, Attack, hurt;
    float maxhealth = 0.0f;  // Health when it started
    Ref<Collider> col2;
    // The stick whose "Horizontal" and "Vertical" steer the bull. Empty: the
    // input axes of those names (keys, a pad, any stick that sets them).
    Ref<OnScreenJoystick> joystick;

    bool IsDead() const { return isDead_; }
    void set_IsDead(bool dead) { isDead_ = dead; }

    void TakeDamage(float damage);
    void Death();
    void Kill();

    void Start() override;
    void FixedUpdate() override;
    // Taken out of play (its controls hidden), the bull stands and stops walking on the spot.
    void OnDisable() override;

private:
    Vector2 ReadStick() const;

    bool isDead_ = false;
};

}  // namespace fh
