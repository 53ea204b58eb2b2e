// The only file of this program that counts allocations (see CountingNew.h).
#include "platform/CountingNew.h"

#include "PhysicsFixture.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"

namespace fh::test {
namespace {

// Counts callbacks without allocating, so the count below is the step's own.
struct Tally final : Component {
    // contacts adds up over all stays, so a value above zero shows that contact points really were
    // delivered.
    int collisionStays = 0, triggerStays = 0, contacts = 0;
    void OnCollisionStay(Collision& c) override {
        ++collisionStays;
        contacts += c.contactCount();
    }
    void OnTriggerStay(Collider&) override { ++triggerStays; }
};

TEST_F(PhysicsTest, AStepWithRestingBodiesAndTriggersAllocatesNothing) {
    Ground();
    Wall("Zone", Vector3(0, 0.5f, 0), Vector3(6, 2, 6), true);
    std::vector<Tally*> tallies;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* crate = Crate("Crate" + std::to_string(i), Vector3(static_cast<float>(i) * 2 - 2, 0.5f, 0));
        tallies.push_back(crate->gameObject()->AddComponent<Tally>());
    }
    Steps(30);  // settle and let every buffer reach its size
    const float dt = 0.02f;
    // Warms up the same direct call that is measured below, without a frame around it.
    for (int i = 0; i < 5; ++i) world().FixedStep(dt);

    const long long before = Allocations();
    for (int i = 0; i < 20; ++i) world().FixedStep(dt);
    const long long allocations = Allocations() - before;

    // Checked after the second reading, so nothing done here enters the count. Twenty stays or
    // more prove that the measured steps had contacts and triggers to report.
    for (Tally* t : tallies) {
        ASSERT_GE(t->collisionStays, 20) << "each crate rests on the ground";
        ASSERT_GE(t->triggerStays, 20) << "each crate sits in the zone";
        ASSERT_GT(t->contacts, 0);
    }
    EXPECT_EQ(allocations, 0);
}

TEST_F(PhysicsTest, AStepPushingMovedKinematicBodiesAndStaticsAllocatesNothing) {
    Ground();
    std::vector<Transform*> moved;
    for (int i = 0; i < 20; ++i) {
        // The boxes are 1 m wide and 4 m apart, so they do not touch each other.
        GameObject* car = At("Car" + std::to_string(i), Vector3(static_cast<float>(i) * 4, 0.5f, 0));
        AddBox(car, Vector3::one());
        Body(car, 1.0f, true);
        moved.push_back(car->transform());
    }
    GameObject* rig = At("SignRig", Vector3(0, 0, 30));
    // The box sits on a child and the rig has no body, so moving the rig moves a static collider
    // through its parent.
    AddBox(Create("Sign", rig->transform()), Vector3::one());
    moved.push_back(rig->transform());
    auto moveAll = [&](int step) {
        // Even steps add 0.1 and odd ones take it back, so every object moves in each step without
        // drifting away.
        for (Transform* t : moved) t->set_position(t->position() + Vector3(0, 0, step % 2 == 0 ? 0.1f : -0.1f));
    };
    const float dt = 0.02f;
    for (int i = 0; i < 10; ++i) {
        moveAll(i);
        world().FixedStep(dt);
    }

    const long long before = Allocations();
    for (int i = 0; i < 20; ++i) {
        // Inside the counted stretch, so setting the transforms has to be free of allocations too.
        moveAll(i);
        world().FixedStep(dt);
    }
    EXPECT_EQ(Allocations() - before, 0);
}

TEST_F(PhysicsTest, AStepWithJointedBodiesAllocatesNothing) {
    Ground();
    // A swinging chain of three under a hinge to the world.
    Rigidbody* above = nullptr;
    for (int i = 0; i < 3; ++i) {
        Rigidbody* bone = Crate("Bone" + std::to_string(i), Vector3(static_cast<float>(i) + 1, 5, 0));
        // The cast gives both branches of the conditional one common pointer type.
        Joint* joint = i == 0 ? static_cast<Joint*>(bone->gameObject()->AddComponent<HingeJoint>())
                              : bone->gameObject()->AddComponent<CharacterJoint>();
        // The bones stand 1 m apart, so this anchor lies halfway between neighbours: for the bone
        // at x = 2 it is at 1.5.
        joint->set_anchor(Vector3(-0.5f, 0, 0));
        joint->set_axis(i == 0 ? Vector3::forward() : Vector3::right());
        // Null for the first bone, which ties the hinge to the world; later bones hang on the one
        // before.
        joint->set_connectedBody(above);
        above = bone;
    }
    Steps(30);
    const float dt = 0.02f;
    for (int i = 0; i < 5; ++i) world().FixedStep(dt);

    const long long before = Allocations();
    for (int i = 0; i < 20; ++i) world().FixedStep(dt);
    EXPECT_EQ(Allocations() - before, 0);
    // The last bone started at y = 5, so the drop proves that the joints were at work while
    // counting.
    EXPECT_LT(above->transform()->position().y, 4.5f) << "the chain swings";
}

}  // namespace
}  // namespace fh::test
