/*
 * Checks how transforms combine position, rotation and scale through a parent chain, and the
 * quaternion and angle arithmetic beneath that. The transform tests build small hierarchies in a
 * headless engine and compare world and local values after moves, turns and reparenting. The math
 * tests need no engine and pin the conventions the others rely on, such as yaw 90 turning forward
 * into right.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

using namespace fh;

namespace {

// Compares each axis by itself within a small tolerance, since turning by quaternions leaves
// rounding errors that an exact comparison would reject.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public test::HeadlessFixture {};

TEST_F(TransformTest, WorldPlacementThroughTheParentChain) {
    Transform* parent = Create("P")->transform();
    parent->set_position({10, 0, 0});
    parent->set_rotation(Quaternion::Euler(0, 90, 0));
    parent->set_localScale({2, 2, 2});
    Transform* child = Create("C", parent)->transform();
    child->set_localPosition({0, 0, 1});
    // The local offset (0,0,1) is scaled to (0,0,2), turned by the yaw to (2,0,0) and added to the
    // parent's (10,0,0).
    ExpectNear(child->position(), {12, 0, 0});
    ExpectNear(child->forward(), {1, 0, 0});
    // The same path backwards: the offset from the parent is (0,0,-4), turning it back gives
    // (4,0,0), and dividing by the scale of 2 gives (2,0,0).
    child->set_position({10, 0, -4});
    ExpectNear(child->localPosition(), {2, 0, 0});  // local +x points to world -z after the turn
    ExpectNear(parent->InverseTransformPoint(parent->TransformPoint({1, 2, 3})), {1, 2, 3});
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform* a = Create("A")->transform();
    a->set_position({5, 0, 0});
    Transform* b = Create("B")->transform();
    b->set_position({1, 1, 1});
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 1, 1});
    // Keeping the world place means the local value absorbs the difference: (1,1,1) - (5,0,0).
    // With false the local (1,1,1) is kept instead, and c lands at (6,1,1).
    ExpectNear(b->localPosition(), {-4, 1, 1});
    Transform* c = Create("C")->transform();
    c->set_position({1, 1, 1});
    c->SetParent(a, false);
    ExpectNear(c->position(), {6, 1, 1});
    EXPECT_EQ(a->childCount(), 2);
    EXPECT_EQ(a->GetChild(1), c);
    EXPECT_EQ(a->GetChild(2), nullptr);
    EXPECT_TRUE(Logged("GetChild: index 2 out of range"));
    // c is already a child of a, so this would close a loop in the hierarchy. It is refused with a
    // log entry and a stays at the top.
    a->SetParent(c);
    EXPECT_TRUE(Logged("cannot become a child of itself"));
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, ReparentingUnderAHiddenParentHidesInHierarchy) {
    GameObject* hidden = Create("H");
    hidden->SetActive(false);
    GameObject* go = Create("G");
    go->transform()->SetParent(hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    // The object's own flag is untouched; only the state derived from its ancestors changes.
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(TransformTest, LookAtRotateTranslate) {
    Transform* t = Create("T")->transform();
    t->LookAt(Vector3{0, 0, -10});
    ExpectNear(t->forward(), {0, 0, -1});
    t->set_rotation(Quaternion::identity());
    t->Rotate({0, 90, 0});
    t->Translate({0, 0, 2});  // along its own forward, now +x
    ExpectNear(t->position(), {2, 0, 0});
    t->Translate({0, 0, 2}, Space::World);
    ExpectNear(t->position(), {2, 0, 2});
}

TEST_F(TransformTest, NonFiniteValuesAreRefused) {
    Transform* t = Create("T")->transform();
    t->set_position({1, 2, 3});
    // One bad component refuses the whole vector: the valid zeros for y and z are not applied
    // either.
    t->set_position({std::nanf(""), 0, 0});
    ExpectNear(t->position(), {1, 2, 3});
    EXPECT_TRUE(Logged("non-finite position"));
}

TEST_F(TransformTest, VersionChangesWhenAParentMoves) {
    Transform* p = Create("P")->transform();
    Transform* c = Create("C", p)->transform();
    auto v = c->version();
    p->set_position({1, 0, 0});
    // Only a difference is promised, not by how much the number changes.
    EXPECT_NE(c->version(), v);
}

TEST(MathTest, EulerRoundTripsThroughQuaternions) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 170, 5}, {80, -30, 60}, {0, 270, 0}, {30, 0, -90}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Compares the turns and not the angles, because different triples can describe one turn:
        // a pitch of -45 equals one of 315.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw 90 turns forward into right; pitch 90 turns forward down.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(MathTest, LookRotationAndAngles) {
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    ExpectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 45, 0)), 45.0f, 1e-3f);
    // The shorter way round across 360 is +20, not -340.
    EXPECT_NEAR(Mathf::DeltaAngle(350, 10), 20.0f, 1e-4f);
    // Looking straight up is the special case where the direction is parallel to the usual up
    // axis, which then cannot settle the roll.
    ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), Vector3::up());
}

}  // namespace
