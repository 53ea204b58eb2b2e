#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/Behaviour.h"

namespace fh::test {
namespace {

// Only what moved is pushed to the physics world each step, learnt from the
// transforms: these cases move things every way code can, at any time.
class MovedBodyTest : public PhysicsTest {
protected:
    // The collider a ray straight down through (x, z) hits first, or null.
    Collider* Below(float x, float z, int layerMask = kAllLayers) {
        RaycastHit hit;
        QueryFilter filter;
        filter.layerMask = layerMask;
        if (!world().queries().Raycast(Vector3(x, 50, z), Vector3::down(), 100, hit, filter)) return nullptr;
        return hit.collider;
    }
};

TEST_F(MovedBodyTest, BodiesAndStaticCollidersFollowEveryMovedAncestor) {
    // A kinematic body and a static box, each two levels below a plain mover.
    GameObject* carRig = At("CarRig", Vector3::zero());
    GameObject* carMount = Create("CarMount", carRig->transform());
    GameObject* car = Create("Car", carMount->transform());
    BoxCollider* carBox = AddBox(car, Vector3::one());
    Body(car, 1.0f, true);
    GameObject* signRig = At("SignRig", Vector3(0, 0, 20));
    GameObject* signMount = Create("SignMount", signRig->transform());
    GameObject* sign = Create("Sign", signMount->transform());
    BoxCollider* signBox = AddBox(sign, Vector3::one());
    Steps(1);
    ASSERT_EQ(Below(0, 0), carBox);
    ASSERT_EQ(Below(0, 20), signBox);

    struct Case {
        const char* what;
        Transform* moved;
        Vector3 to;
        BoxCollider* box;
        Vector3 seenAt;
    };
    const Case cases[] = {
        {"root of a body", carRig->transform(), Vector3(5, 0, 0), carBox, Vector3(5, 0, 0)},
        {"middle of a body", carMount->transform(), Vector3(5, 0, 5), carBox, Vector3(5, 0, 5)},
        {"root of a static", signRig->transform(), Vector3(-5, 0, 20), signBox, Vector3(-5, 0, 20)},
        {"middle of a static", signMount->transform(), Vector3(-5, 0, 30), signBox, Vector3(-5, 0, 30)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Parked for a while first: nothing is pushed, and nothing is lost.
        Steps(3);
        k.moved->set_position(k.to);
        Steps(1);
        EXPECT_EQ(Below(k.seenAt.x, k.seenAt.z), k.box);
        Steps(2);
        EXPECT_EQ(Below(k.seenAt.x, k.seenAt.z), k.box);
    }
    EXPECT_EQ(Below(0, 0), nullptr);
    EXPECT_EQ(Below(0, 20), nullptr);
}

TEST_F(MovedBodyTest, AMoveRightAfterTheStepThatPushedTheLastOneArrives) {
    GameObject* car = At("Car", Vector3::zero());
    BoxCollider* box = AddBox(car, Vector3::one());
    Body(car, 1.0f, true);
    for (int i = 1; i <= 5; ++i) {
        car->transform()->set_position(Vector3(static_cast<float>(i) * 3, 0, 0));
        Steps(1);
        ASSERT_EQ(Below(static_cast<float>(i) * 3, 0), box) << "move " << i;
    }
}

TEST_F(MovedBodyTest, ALayerChangeRepairsStaticCollidersAndBodies) {
    // Layer 3 passes through layer 0. A crate rests on a static slab and a
    // kinematic plank; each support changes to layer 3 while they touch.
    world().IgnoreLayerCollision(3, 0);
    GameObject* slab = Wall("Slab", Vector3::zero(), Vector3(2, 1, 2));
    GameObject* plank = At("Plank", Vector3(10, 0, 0));
    AddBox(plank, Vector3(2, 1, 2));
    Body(plank, 1.0f, true);
    Rigidbody* onSlab = Crate("OnSlab", Vector3(0, 1.2f, 0));
    Rigidbody* onPlank = Crate("OnPlank", Vector3(10, 1.2f, 0));
    Steps(40);
    ASSERT_NEAR(onSlab->transform()->position().y, 1.0f, 0.05f);
    ASSERT_NEAR(onPlank->transform()->position().y, 1.0f, 0.05f);
    slab->set_layer(3);
    plank->set_layer(3);
    Steps(40);
    EXPECT_LT(onSlab->transform()->position().y, -1.0f);
    EXPECT_LT(onPlank->transform()->position().y, -1.0f);
}

// Reads the grandchild of a moved parent every frame.
struct Reader final : Behaviour {
    Transform* target = nullptr;
    std::vector<Vector3> seen;
    void Update() override { seen.push_back(target->position()); }
};

TEST_F(MovedBodyTest, MovesInsideATriggerCallbackAreSeenInUpdateAndByTheNextStep) {
    // A visitor enters a zone; the zone's callback swings a gate rig aside. The
    // gate is a static box two levels down.
    GameObject* zone = Wall("Zone", Vector3::zero(), Vector3(2, 2, 2), true);
    GameObject* visitor = At("Visitor", Vector3(20, 0, 0));
    visitor->AddComponent<SphereCollider>()->set_radius(0.5f);
    Body(visitor, 1.0f, true);
    GameObject* rig = At("GateRig", Vector3(0, 0, 40));
    GameObject* hinge = Create("Hinge", rig->transform());
    GameObject* gate = Create("Gate", hinge->transform());
    BoxCollider* gateBox = AddBox(gate, Vector3::one());
    auto* reader = Create("Reader")->AddComponent<Reader>();
    reader->target = gate->transform();
    Record(zone)->onTriggerEnter = [&](Collider&) { rig->transform()->set_position(Vector3(0, 0, 60)); };
    Steps(2);
    ASSERT_EQ(Below(0, 40), gateBox);

    visitor->transform()->set_position(Vector3::zero());
    Steps(1);  // the step delivers the enter, which moves the rig
    ASSERT_FALSE(reader->seen.empty());
    EXPECT_NEAR(reader->seen.back().z, 60.0f, 1e-4f);
    Steps(1);
    EXPECT_EQ(Below(0, 60), gateBox);
    EXPECT_EQ(Below(0, 40), nullptr);
}

TEST_F(MovedBodyTest, ABodyThatTurnsKinematicOrDynamicKeepsFollowingItsTransform) {
    Ground();
    Rigidbody* crate = Crate("Crate", Vector3(0, 0.5f, 0));
    BoxCollider* box = crate->GetComponent<BoxCollider>();
    Steps(5);
    crate->set_isKinematic(true);
    crate->transform()->set_position(Vector3(10, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(Below(10, 0), box);
    crate->set_isKinematic(false);
    crate->transform()->set_position(Vector3(-10, 3, 0));
    Steps(1);
    EXPECT_EQ(Below(-10, 0), box);
    crate->set_isKinematic(true);
    crate->MovePosition(Vector3(20, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(Below(20, 0), box);
    EXPECT_NEAR(crate->transform()->position().x, 20.0f, 1e-3f);
}

}  // namespace
}  // namespace fh::test
