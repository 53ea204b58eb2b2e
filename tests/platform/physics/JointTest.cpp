#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"

namespace fh::test {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

class JointTest : public PhysicsTest {
protected:
    // A ball on a rod of `length` from `pivot`, `degrees` from straight down
    // toward +x, hinged about the world's z axis through the pivot.
    HingeJoint* Pendulum(std::string name, Vector3 pivot, float length, float degrees) {
        const float r = degrees / kDegrees;
        GameObject* bob = At(std::move(name), pivot + Vector3(std::sin(r), -std::cos(r), 0) * length);
        bob->AddComponent<SphereCollider>()->set_radius(0.2f);
        Body(bob);
        auto* hinge = bob->AddComponent<HingeJoint>();
        hinge->set_anchor(pivot - bob->transform()->position());
        hinge->set_axis(Vector3::forward());
        return hinge;
    }
    // Degrees from straight down toward +x, as seen from the pivot.
    static float SwingAngle(const Transform& bob, Vector3 pivot) {
        Vector3 d = bob.position() - pivot;
        return std::atan2(d.x, -d.y) * kDegrees;
    }
};

struct SwingCase {
    const char* what;
    bool limits;
    float min, max;        // of the hinge, from where the pendulum starts
    float lowest, highest;  // expected range of its angle
    float restsAt;          // NAN: still swinging
};

// Bullet's limit acts once the angle is past it, so a pendulum arriving at speed
// goes past by less than one step's turn (about 2.4 degrees here) before it is
// pushed back; at rest it sits on the limit.
constexpr float kPastTheLimit = 1.5f;
constexpr float kAtRest = 0.25f;

TEST_F(JointTest, APendulumKeepsItsDistanceToThePivotAndSwingsWithinItsLimits) {
    // Released from rest 60 degrees up, so the hinge's own angle is the swing's
    // minus 60. Free, it swings down and up to -60 on the other side.
    const SwingCase cases[] = {
        {"free", false, 0, 0, -120, 0, NAN},
        {"stopped at its lower limit and held there by gravity", true, -40, 0, -40, 0, -40},
        {"starting exactly at a limit gravity pushes against", true, 0, 30, 0, 0, 0},
    };
    const Vector3 pivot(0, 5, 0);
    for (const SwingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 at = pivot + Vector3(static_cast<float>(&c - cases) * 10, 0, 0);
        HingeJoint* hinge = Pendulum(c.what, at, 2.0f, 60.0f);
        hinge->set_useLimits(c.limits);
        hinge->SetLimits(c.min, c.max);
        const Transform& bob = *hinge->transform();
        float lowest = 1e9f, highest = -1e9f, farthest = 0;
        for (int i = 0; i < 250; ++i) {
            Steps(1);
            ASSERT_TRUE(hinge->isConnected());
            const float swing = SwingAngle(bob, at) - 60.0f;
            ASSERT_NEAR(hinge->angle(), swing, kPastTheLimit);
            lowest = std::min(lowest, swing);
            highest = std::max(highest, swing);
            farthest = std::max(farthest, std::fabs(Vector3::Distance(bob.position(), at) - 2.0f));
        }
        EXPECT_LT(farthest, 0.01f);
        EXPECT_NEAR(lowest, c.lowest, kPastTheLimit);
        EXPECT_NEAR(highest, c.highest, kPastTheLimit);
        if (std::isnan(c.restsAt)) continue;
        EXPECT_NEAR(SwingAngle(bob, at) - 60.0f, c.restsAt, kAtRest);
        EXPECT_NEAR(hinge->angle(), c.restsAt, kAtRest);
    }
}

}  // namespace
}  // namespace fh::test
