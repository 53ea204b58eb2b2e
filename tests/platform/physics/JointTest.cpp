#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"

namespace fh::test {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;

// Runs an action in its physics step number n (counted from 1), from inside the
// step's FixedUpdate as game code does.
struct AtStep final : Component {
    int step = 0;
    std::function<void(int)> action;
    void FixedUpdate() override { action(++step); }
};

// Puts its object back where it was made whenever it is hidden, the way a
// ragdoll's bones are snapped back.
struct SnapBack final : Component {
    Vector3 rest;
    void OnDisable() override { transform()->SetPositionAndRotation(rest, Quaternion::identity()); }
};

class JointTest : public PhysicsTest {
protected:
    AtStep* Script(std::function<void(int)> action) {
        auto* s = Create("Script")->AddComponent<AtStep>();
        s->action = std::move(action);
        return s;
    }
    // A bone of a chain: a box a metre long along y.
    Rigidbody* Bone(std::string name, Vector3 at) {
        GameObject* go = At(std::move(name), at);
        AddBox(go, Vector3(0.3f, 1.0f, 0.3f));
        return Body(go);
    }
    // Joins `bone` at its top end to the bone above, twisting about its length.
    CharacterJoint* Link(Rigidbody* bone, Rigidbody* above) {
        auto* j = bone->gameObject()->AddComponent<CharacterJoint>();
        j->set_connectedBody(above);
        j->set_anchor(Vector3(0, 0.5f, 0));
        j->set_axis(Vector3::up());
        j->set_swingAxis(Vector3::right());
        j->set_swing1Limit(30);
        j->set_swing2Limit(30);
        j->set_twistLimit(10);
        return j;
    }
    // How far a joint's anchor has drifted from the point of the connected body it
    // was made at (the world point when there is none).
    static float Gap(const Joint& j, Vector3 madeAtOnOther) {
        const Vector3 mine = j.transform()->TransformPoint(j.anchor());
        const Rigidbody* other = j.connectedBody();
        const Vector3 theirs = other ? other->transform()->TransformPoint(madeAtOnOther) : madeAtOnOther;
        return Vector3::Distance(mine, theirs);
    }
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

struct ChainCase {
    const char* what;
    int kinematicSteps;  // steps the chain is held kinematic, as a ragdoll while animated
};

TEST_F(JointTest, AConeTwistChainOfThreeFallsAndStaysConnectedWithinItsLimits) {
    Ground();
    const ChainCase cases[] = {{"dynamic from the start", 0}, {"kinematic first, then let go", 30}};
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float x = static_cast<float>(&c - cases) * 10;
        Rigidbody* top = Bone("Top", Vector3(x, 6, 0));
        Rigidbody* mid = Bone("Mid", Vector3(x, 5, 0));
        Rigidbody* low = Bone("Low", Vector3(x, 4, 0));
        CharacterJoint* upper = Link(mid, top);
        CharacterJoint* lower = Link(low, mid);
        // The anchors lie on the bottom end of the bone above.
        const Vector3 onAbove(0, -0.5f, 0);
        for (Rigidbody* b : {top, mid, low}) b->set_isKinematic(c.kinematicSteps > 0);
        Steps(1);
        ASSERT_TRUE(upper->isConnected() && lower->isConnected());
        if (c.kinematicSteps > 0) {
            Steps(c.kinematicSteps - 1);
            EXPECT_EQ(top->transform()->position(), Vector3(x, 6, 0)) << "kinematic bodies stay where they are put";
            EXPECT_EQ(low->transform()->position(), Vector3(x, 4, 0));
            for (Rigidbody* b : {top, mid, low}) b->set_isKinematic(false);
        }
        // A kick to the lowest bone: unjoined, it would turn right over.
        low->set_angularVelocity(Vector3(0, 0, 20));
        low->set_velocity(Vector3(6, 0, 0));
        float gap = 0, bend = 0;
        for (int i = 0; i < 150; ++i) {
            Steps(1);
            gap = std::max({gap, Gap(*upper, onAbove), Gap(*lower, onAbove)});
            bend = std::max({bend, Vector3::Angle(top->transform()->up(), mid->transform()->up()),
                             Vector3::Angle(mid->transform()->up(), low->transform()->up())});
        }
        EXPECT_LT(top->transform()->position().y, 1.0f) << "the chain fell to the ground";
        // The kick and the landing stretch a joint for a step or two; at rest it closes.
        EXPECT_LT(gap, 0.08f) << "the bones stayed joined at their anchors";
        EXPECT_LT(std::max(Gap(*upper, onAbove), Gap(*lower, onAbove)), 0.005f);
        // Two 30-degree swings make at most 42.4 degrees off the axis.
        EXPECT_LT(bend, 45.0f) << "the swing limits held";
        EXPECT_GT(bend, 10.0f) << "the kick bent the chain";
    }
}

TEST_F(JointTest, AKinematicBodyStaysWhereItIsPutAndCarriesWhatHangsFromIt) {
    GameObject* hook = At("Hook", Vector3(0, 5, 0));
    AddBox(hook, Vector3(0.2f, 0.2f, 0.2f));
    Rigidbody* held = Body(hook, 1.0f, true);
    HingeJoint* hinge = Pendulum("Lamp", Vector3(0, 5, 0), 2.0f, 0.0f);
    hinge->set_connectedBody(held);
    // Still long enough for the lamp to fall asleep, then moved along x: by
    // MovePosition, then by its transform.
    Script([&](int step) {
        const float x = 0.02f * static_cast<float>(step - 200);
        if (step <= 200) return;
        if (step <= 300)
            held->MovePosition(Vector3(x, 5, 0));
        else
            held->transform()->set_position(Vector3(x, 5, 0));
    });
    Steps(200);
    ASSERT_TRUE(hinge->GetComponent<Rigidbody>()->IsSleeping()) << "the lamp hangs still";
    Steps(100);
    EXPECT_NEAR(held->transform()->position().x, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(held->transform()->position().y, 5.0f) << "the lamp's weight does not pull the hook down";
    EXPECT_NEAR(Vector3::Distance(hinge->transform()->position(), held->transform()->position()), 2.0f, 0.01f);
    EXPECT_GT(hinge->transform()->position().x, 1.0f) << "the lamp woke and came along";
    Steps(100);
    EXPECT_NEAR(Vector3::Distance(hinge->transform()->position(), held->transform()->position()), 2.0f, 0.01f);
    EXPECT_GT(hinge->transform()->position().x, 3.0f);
}

TEST_F(JointTest, DisablingEndsTheJointAndEnablingMakesItAfreshFromThePoseOfThen) {
    const Vector3 pivot(0, 5, 0);
    HingeJoint* hinge = Pendulum("Bone", pivot, 2.0f, 90.0f);
    GameObject* bone = hinge->gameObject();
    const Vector3 rest = bone->transform()->position();
    // Snapped back a little to the side of where it was made: a constraint kept from
    // before would drag it back to the old pivot.
    bone->AddComponent<SnapBack>()->rest = rest + Vector3(0, 0, 3);
    const Vector3 newPivot = pivot + Vector3(0, 0, 3);
    Script([&](int step) {
        if (step == 20) hinge->set_enabled(false);
        if (step == 35) hinge->set_enabled(true);
        if (step == 80) bone->SetActive(false);
        if (step == 81) bone->SetActive(true);
    });

    Steps(20);
    EXPECT_FALSE(hinge->isConnected());
    Steps(14);
    EXPECT_GT(Vector3::Distance(bone->transform()->position(), pivot), 2.5f) << "it fell freely";
    Steps(1);
    // Made afresh where it had fallen: it now hangs from a pivot two metres off.
    ASSERT_TRUE(hinge->isConnected());
    const Vector3 fallenPivot = bone->transform()->TransformPoint(hinge->anchor());
    for (int i = 0; i < 44; ++i) {
        Steps(1);
        ASSERT_NEAR(Vector3::Distance(bone->transform()->position(), fallenPivot), 2.0f, 0.02f);
    }

    Steps(1);  // hidden
    EXPECT_FALSE(hinge->isConnected());
    Steps(1);  // shown at its rest place, three metres over
    ASSERT_TRUE(hinge->isConnected());
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        ASSERT_NEAR(Vector3::Distance(bone->transform()->position(), newPivot), 2.0f, 0.02f);
    }
    EXPECT_NEAR(bone->transform()->position().z, 3.0f, 0.01f);
    EXPECT_LT(bone->transform()->position().y, 4.0f) << "it swings from the new pivot";
}

struct LossCase {
    const char* what;
    bool destroyObject;  // else only its Rigidbody
    bool destroyConnected;  // else the jointed side
};

TEST_F(JointTest, DestroyingEitherBodyEndsTheJointWithoutACrash) {
    const LossCase cases[] = {
        {"the connected body's object", true, true},
        {"the connected Rigidbody alone", false, true},
        {"the jointed object", true, false},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float x = static_cast<float>(&c - cases) * 10;
        Rigidbody* hook = Bone("Hook", Vector3(x, 6, 0));
        Rigidbody* swing = Bone("Swing", Vector3(x, 5, 0));
        CharacterJoint* joint = Link(swing, hook);
        hook->set_isKinematic(true);
        Rigidbody* doomed = c.destroyConnected ? hook : swing;
        Rigidbody* survivor = c.destroyConnected ? swing : hook;
        AtStep* script = Script([&](int step) {
            if (step == 11) Object::Destroy(c.destroyObject ? static_cast<Object*>(doomed->gameObject()) : doomed);
        });
        Steps(10);
        ASSERT_TRUE(joint->isConnected());
        const float y = survivor->transform()->position().y;
        Steps(30);
        EXPECT_TRUE(LogLines().empty()) << LogLines().front();
        if (c.destroyConnected) {
            EXPECT_FALSE(joint->isConnected());
            EXPECT_LT(survivor->transform()->position().y, y - 1.0f) << "it falls freely";
        } else {
            EXPECT_EQ(survivor->transform()->position().y, y) << "the kinematic hook stays";
        }
        Object::Destroy(script->gameObject());
        Steps(1);
    }
}

struct BadCase {
    const char* what;
    std::function<void(GameObject*, Joint*&)> make;  // builds the joint on the object
    const char* error;
    bool body = true;  // the object has a Rigidbody
};

TEST_F(JointTest, ABadJointGetsOneClearErrorAndNoConstraint) {
    const BadCase cases[] = {
        {"no Rigidbody",
         [](GameObject* go, Joint*& j) { j = go->AddComponent<HingeJoint>(); },
         "HingeJoint of \"no Rigidbody\": no Rigidbody on its object; no constraint", false},
        {"own body connected",
         [](GameObject* go, Joint*& j) {
             j = go->AddComponent<HingeJoint>();
             j->set_connectedBody(go->GetComponent<Rigidbody>());
         },
         "HingeJoint of \"own body connected\": the connected body is the object's own; no constraint"},
        {"anchor not finite",
         [](GameObject* go, Joint*& j) {
             j = go->AddComponent<CharacterJoint>();
             j->set_anchor(Vector3(NAN, 0, 0));
         },
         "CharacterJoint of \"anchor not finite\": anchor (nan, 0, 0) is not finite; no constraint"},
        {"hinge limit not finite",
         [](GameObject* go, Joint*& j) {
             auto* h = go->AddComponent<HingeJoint>();
             h->SetLimits(-10, INFINITY);
             j = h;
         },
         "limits -10..inf must be finite and lie in -180..180 in order; no constraint"},
        {"hinge limits out of order",
         [](GameObject* go, Joint*& j) {
             auto* h = go->AddComponent<HingeJoint>();
             h->SetLimits(30, 10);
             j = h;
         },
         "limits 30..10 must be finite"},
        {"swing limit not finite",
         [](GameObject* go, Joint*& j) {
             auto* cj = go->AddComponent<CharacterJoint>();
             cj->set_swing1Limit(NAN);
             j = cj;
         },
         "swing limits nan and 40 and twist limit 20 must be finite and lie in 0..180; no constraint"},
        {"twist limit out of range",
         [](GameObject* go, Joint*& j) {
             auto* cj = go->AddComponent<CharacterJoint>();
             cj->set_twistLimit(-5);
             j = cj;
         },
         "twist limit -5 must be finite"},
        {"no axis",
         [](GameObject* go, Joint*& j) {
             j = go->AddComponent<HingeJoint>();
             j->set_axis(Vector3::zero());
         },
         "axis (0, 0, 0) is not a direction; no constraint"},
        {"swing axis along the axis",
         [](GameObject* go, Joint*& j) {
             auto* cj = go->AddComponent<CharacterJoint>();
             cj->set_swingAxis(Vector3(2, 0, 0));
             j = cj;
         },
         "swing axis (2, 0, 0) is not a direction apart from the axis"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine().log().ClearCaptured();
        GameObject* go = At(c.what, Vector3(static_cast<float>(&c - cases) * 5, 10, 0));
        AddBox(go, Vector3::one());
        if (c.body) Body(go);
        Joint* joint = nullptr;
        Script([&](int step) {
            if (step == 1) c.make(go, joint);  // built inside a step, as a template copy would be
        });
        Steps(40);
        ASSERT_NE(joint, nullptr);
        EXPECT_FALSE(joint->isConnected());
        EXPECT_EQ(ErrorCount(), 1) << "one line, not one a step";
        EXPECT_TRUE(LoggedError(c.error));
        if (c.body) EXPECT_LT(go->transform()->position().y, 8.0f) << "nothing holds it up";
    }
}

TEST_F(JointTest, ALimitTurnedBadOnALiveJointEndsItAndAGoodOneMakesItAgain) {
    HingeJoint* hinge = Pendulum("Door", Vector3(0, 5, 0), 2.0f, 30.0f);
    hinge->set_useLimits(true);
    hinge->SetLimits(-20, 20);
    Script([&](int step) {
        if (step == 10) hinge->SetLimits(NAN, 20);
        if (step == 20) hinge->SetLimits(-20, 20);
    });
    Steps(9);
    ASSERT_TRUE(hinge->isConnected());
    Steps(1);
    EXPECT_FALSE(hinge->isConnected());
    EXPECT_TRUE(LoggedError("HingeJoint of \"Door\": limits nan..20 must be finite"));
    Steps(10);
    EXPECT_TRUE(hinge->isConnected());
    EXPECT_EQ(ErrorCount(), 1);
}

}  // namespace
}  // namespace fh::test
