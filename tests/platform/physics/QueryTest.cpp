/*
 * Checks ray casts, sphere casts and overlaps against boxes and meshes at known places, then
 * checks how colliders and bodies take bad values. Most ray tests share a row of walls along +z,
 * so an expected distance follows from a wall's centre less half its thickness. Queries run
 * through the static Physics calls or through the world's own query object with a filter. The
 * bad-input cases each make one faulty call, look for its error text, and then drop a crate to
 * show that the simulation still works.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Mesh.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsQueries.h"

namespace fh::test {
namespace {

// Three walls across the +z axis, on layers 0, 8 and 9, and a trigger in front.
class RayTest : public PhysicsTest {
protected:
    // Each box is 1 m thick about its centre, so along z Mist spans 1.5 to 2.5, Near 4.5 to 5.5,
    // Middle 9.5 to 10.5 and Far 14.5 to 15.5. The distances in the tests below come from these
    // faces; moving a wall changes them.
    void SetUp() override {
        PhysicsTest::SetUp();
        Wall("Near", Vector3(0, 0, 5), Vector3(4, 4, 1));
        Wall("Middle", Vector3(0, 0, 10), Vector3(4, 4, 1))->set_layer(8);
        GameObject* far = Wall("Far", Vector3(0, 0, 15), Vector3(4, 4, 1));
        far->set_layer(9);
        far->set_tag("Finish");
        // The last argument makes this a trigger. It is nearest to the origin, so a cast meant for
        // the solid walls has to ignore triggers.
        Wall("Mist", Vector3(0, 0, 2), Vector3(4, 4, 1), true);
    }
};

struct MaskCase {
    // Bit n stands for layer n, so 1 << 9 sees layer 9 alone.
    int mask;
    const char* expected;  // name of the first object hit, "" for none
};

class RayMaskTest : public RayTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, TheLayerMaskPicksWhatTheRaySees) {
    RaycastHit hit;
    // Triggers are ignored, or Mist would be the first hit whenever layer 0 is in the mask.
    bool found = Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100.0f, GetParam().mask,
                                  QueryTriggerInteraction::Ignore);
    // The hit is read only after a successful cast, so a miss compares as the empty name.
    std::string name = found ? hit.gameObject->name() : "";
    EXPECT_EQ(name, GetParam().expected);
}

// ~1 clears bit 0 and so drops Near, leaving Middle in front. Bits 8 and 9 together still give
// Middle, the nearer of the two. Layer 3 holds nothing, and a mask of 0 sees nothing.
INSTANTIATE_TEST_SUITE_P(Masks, RayMaskTest,
                         ::testing::Values(MaskCase{kAllLayers, "Near"}, MaskCase{~1, "Middle"},
                                           MaskCase{1 << 9, "Far"}, MaskCase{(1 << 8) | (1 << 9), "Middle"},
                                           MaskCase{1 << 3, ""}, MaskCase{0, ""}));

TEST_F(RayTest, HitReportsPointNormalDistanceColliderAndTag) {
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in metres: 14.5 to Far's front
    // face, not 7.25. The mask takes the ray past Near and Middle.
    ASSERT_TRUE(Physics::Raycast(Vector3(1, 1, 0), Vector3(0, 0, 2), hit, 100.0f, 1 << 9));
    EXPECT_NEAR(hit.distance, 14.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 14.5f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 1.0f, 1e-4f);
    // The normal points back toward the ray's origin, out of the face that was hit.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(hit.collider, GameObject::Find("Far")->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.transform, GameObject::Find("Far")->transform());
    // The wall is a collider without a body, so there is no rigidbody to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.tag(), "Finish");
}

TEST_F(RayTest, MaxDistanceLimitsTheRay) {
    // Near's front face is at 4.5, so a limit of 4.0 stops short of it and 4.6 just reaches it.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.0f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.6f, kAllLayers, QueryTriggerInteraction::Ignore));
}

TEST_F(RayTest, TriggersAreHitUnlessTheQueryOrTheWorldSaysOtherwise) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject->name(), "Mist");
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    // The world's setting decides only for queries that name no trigger mode: the next plain cast
    // passes Mist, while the one asking for Collide hits it again.
    Physics::set_queriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, kAllLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject->name(), "Mist");
}

// The squared length is only 1.6e-11, so a zero test on the square with a larger threshold would
// refuse this direction. The distance must still be in metres, which needs the direction brought
// to unit length first.
TEST_F(RayTest, AShortButNonZeroDirectionStillCasts) {
    // Directions need not be unit length: one of a few micrometres is still a direction.
    const Vector3 shortForward(0, 0, 4e-6f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), shortForward, hit, 100.0f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // No trigger mode is named, so Mist is counted along with the three walls.
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), shortForward, 100.0f).size(), 4u);
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.5f, shortForward, hit, 100.0f, kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    // A zero direction is reported as an error, so an empty error log shows that this one was not
    // taken for zero.
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(RayTest, RaycastAllListsEveryColliderNearestFirst) {
    auto hits = Physics::RaycastAll(Ray{Vector3::zero(), Vector3::forward()}, 100.0f);
    // The front faces lie at 1.5, 4.5, 9.5 and 14.5, which gives the order checked below.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].gameObject->name(), "Mist");
    EXPECT_EQ(hits[1].gameObject->name(), "Near");
    EXPECT_EQ(hits[2].gameObject->name(), "Middle");
    EXPECT_EQ(hits[3].gameObject->name(), "Far");
    EXPECT_LT(hits[1].distance, hits[2].distance);
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 100.0f, 1 << 8).size(), 1u);
}

TEST_F(RayTest, RayOverloadTakesACameraRay) {
    RaycastHit hit;
    // Starts between Middle and Far and looks back: from z = 12 to Middle's back face at 10.5 is
    // 1.5 m.
    Ray ray{Vector3(0, 0, 12), Vector3::back()};
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Middle");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RayTest, ANewColliderIsHitBeforeTheNextStep) {
    // Its front face is at 3.25, ahead of Near's at 4.5. No step runs before the cast, so a query
    // that knew only the last step's colliders would answer Near.
    Wall("Fresh", Vector3(0, 0, 3.5f), Vector3(4, 4, 0.5f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Fresh");
}

TEST_F(RayTest, AMovedStaticColliderIsFoundWhereItWasMovedAfterTheStep) {
    GameObject* near = GameObject::Find("Near");
    near->transform()->set_position(Vector3(30, 0, 5));
    // The move is made on the transform; the step carries it over to the collider before the casts
    // look for it.
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Middle");
    // Mist does not reach x = 30, so this cast can leave the trigger mode at its default.
    EXPECT_TRUE(Physics::Raycast(Vector3(30, 0, 0), Vector3::forward(), hit));
    EXPECT_EQ(hit.gameObject, near);
}

// A body's parts may sit on layers of their own: the mask is matched per part, so
// a body whose own layer is left out is still hit through a part on a wanted layer,
// and a layer changed inside a frame counts for the very next query.
TEST_F(RayTest, TheMaskIsMatchedPerPartAndOnTheLayerOfTheMoment) {
    Steps(1);
    GameObject* cart = At("Cart", Vector3(0, 0, 3));
    cart->set_layer(5);
    // Kinematic, so the cart does not fall while the casts run.
    Body(cart, 1.0f, true);
    GameObject* hull = Create("Hull", cart->transform());
    AddBox(hull, Vector3(4, 4, 0.5f));
    hull->set_layer(5);
    GameObject* plate = Create("Plate", cart->transform());
    // Hull spans z 2.75 to 3.25 and Plate 3.25 to 3.75, so Hull is hit first whenever both layers
    // are in the mask.
    plate->transform()->set_localPosition(Vector3(0, 0, 0.5f));
    AddBox(plate, Vector3(4, 4, 0.5f));
    plate->set_layer(6);
    Steps(1);
    struct Case {
        int mask;
        const char* expected;
    };
    // Mask 1 << 6 leaves out the cart's and the hull's layer 5 and still finds the plate; 1 << 9
    // leaves out the whole cart, and the ray goes on to Far.
    for (Case c : {Case{1 << 6, "Plate"}, Case{1 << 5, "Hull"}, Case{(1 << 5) | (1 << 6), "Hull"}, Case{1 << 9, "Far"}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, c.mask, QueryTriggerInteraction::Ignore));
        EXPECT_EQ(hit.gameObject->name(), c.expected) << "mask " << c.mask;
    }
    RaycastHit hit;
    // Nothing is on layer 3 yet, so the hit after the layer change can come from that change
    // alone.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, 1 << 3, QueryTriggerInteraction::Ignore));
    // Moved onto layer 3 inside the frame, before any step: seen there at once.
    GameObject::Find("Middle")->set_layer(3);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, 1 << 3, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Middle");
    // The old layer must lose the wall at the same moment, or it would be found under both masks.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, 1 << 8, QueryTriggerInteraction::Ignore));
}

TEST_F(RayTest, SphereCastAndOverlapSphereFindTheWalls) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.5f, Vector3::forward(), hit, 100.0f, kAllLayers,
                                    QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.gameObject->name(), "Near");
    // The distance is how far the sphere's centre travels: 4.5 less the radius of 0.5.
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f);  // the sphere's front touches at z = 4.5

    // Near's back face is 1.5 from the centre, Middle's front face 2.5.
    auto found = Physics::OverlapSphere(Vector3(0, 0, 7), 2.0f, kAllLayers, QueryTriggerInteraction::Ignore);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject()->name(), "Near");
    // Radius 3 now reaches Middle as well. Mist's back face is 4.5 away, so the default trigger
    // mode makes no difference.
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 7), 3.0f).size(), 2u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 7), 3.0f, 1 << 8).size(), 1u);
}

// Refuses Near alone and accepts everything else, triggers included, so whether Mist counts is
// left to the filter's trigger mode.
bool OnlyWalls(const Collider& c) { return c.gameObject()->name() != "Near"; }

TEST_F(RayTest, TheAskersLastWordLeavesOutTheCollidersItRefuses) {
    QueryFilter filter;
    filter.triggers = QueryTriggerInteraction::Collide;
    filter.accept = &OnlyWalls;
    RaycastHit hit;
    // The sweep starts behind the mist and passes it; the near wall is refused.
    ASSERT_TRUE(world().queries().SphereCast(Vector3(0, 0, 0), 0.5f, Vector3::forward(), 100.0f, hit, filter));
    EXPECT_EQ(hit.gameObject->name(), "Mist") << "a trigger the filter takes still counts";
    // Starting at z = 3 puts Mist behind the sweep. Near would be next but is refused, so the
    // sphere travels 9.5 - 3 - 0.5 = 6 m to Middle.
    ASSERT_TRUE(world().queries().SphereCast(Vector3(0, 0, 3), 0.5f, Vector3::forward(), 100.0f, hit, filter));
    EXPECT_EQ(hit.gameObject->name(), "Middle");
    EXPECT_NEAR(hit.distance, 6.0f, 0.02f);
    for (const Collider* c : world().queries().OverlapSphere(Vector3(0, 0, 7), 3.0f, filter))
        EXPECT_NE(c->gameObject()->name(), "Near");
}

TEST_F(PhysicsTest, MeshColliderIsSolidGround) {
    GameObject* road = At("Road", Vector3(0, 1, 0));
    road->AddComponent<MeshCollider>()->set_sharedMesh(Mesh::Quad(20, 20));
    Rigidbody* crate = Crate("Crate", Vector3(0, 3, 0));
    Steps(100);
    // The road lies at y = 1 and the crate's centre rests half a metre above it.
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f);
    RaycastHit hit;
    // Cast away from the middle so that it meets the road and not the crate resting there.
    ASSERT_TRUE(Physics::Raycast(Vector3(5, 10, 5), Vector3::down(), hit));
    EXPECT_EQ(hit.gameObject, road);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    EXPECT_GT(hit.normal.y, 0.99f);
}

TEST_F(PhysicsTest, AMirroredMeshColliderIsMirroredToo) {
    // A ramp off to +x, rising toward +x; a scale of -1 on x puts it at -x, rising toward -x.
    auto ramp = std::make_shared<Mesh>();
    // The height is x - 1 between x = 1 and x = 3. After mirroring, it is -x - 1, so a ray at x =
    // -2.5 must land at 1.5.
    ramp->vertices = {Vector3(1, 0, -1), Vector3(3, 2, -1), Vector3(3, 2, 1), Vector3(1, 0, 1)};
    ramp->indices = {0, 1, 2, 0, 2, 3};
    GameObject* go = At("Ramp", Vector3::zero());
    // Mirroring one axis also reverses the winding of the triangles, and the ray from above must
    // still hit them.
    go->transform()->set_localScale(Vector3(-1, 1, 1));
    go->AddComponent<MeshCollider>()->set_sharedMesh(ramp);
    RaycastHit hit;
    // This is where the ramp would be if the negative scale were ignored.
    EXPECT_FALSE(Physics::Raycast(Vector3(2.5f, 10, 0), Vector3::down(), hit, 20.0f));
    ASSERT_TRUE(Physics::Raycast(Vector3(-2.5f, 10, 0), Vector3::down(), hit, 20.0f));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
    EXPECT_EQ(hit.gameObject, go);
    // The mirrored corners run from x = -3 to x = -1, so the bounds are centred on -2.
    EXPECT_NEAR(go->GetComponent<MeshCollider>()->bounds().center.x, -2.0f, 1e-3f);
}

TEST_F(PhysicsTest, MeshColliderOnADynamicBodyIsLeftOutWithAnError) {
    GameObject* go = At("Rock", Vector3(0, 5, 0));
    go->AddComponent<MeshCollider>()->set_sharedMesh(Mesh::Box(Vector3::one()));
    // Not kinematic, which is what rules the mesh out as its shape.
    Body(go, 1.0f);
    Steps(1);
    EXPECT_TRUE(LoggedError("only collide as static or kinematic"));
    // The ray passes through the place where the rock was put; a miss shows that the mesh took no
    // part in the world.
    EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3::down(), 20.0f));
}

// Bad input: each case gives one clear error line and nothing breaks.
struct BadInputCase {
    // Also becomes part of the test's name, where GoogleTest allows only letters, digits and
    // underscores.
    const char* name;
    // Gets the running test for its helpers and the object to spoil; cases that need neither leave
    // them unnamed.
    std::function<void(PhysicsTest&, GameObject*)> act;
    const char* expectedText;
};

// The using lines make the protected helpers public here, because the case lambdas are not
// members. Their downcast from PhysicsTest holds because the body below passes itself, and its
// class derives from this one.
class BadInputTest : public PhysicsTest, public ::testing::WithParamInterface<BadInputCase> {
public:
    using PhysicsTest::AddBox;
    using PhysicsTest::Body;
};

TEST_P(BadInputTest, LogsAClearErrorAndCarriesOn) {
    GameObject* go = At("Thing", Vector3(0, 5, 0));
    GetParam().act(*this, go);
    // The error may come from the faulty call itself or from one of these steps; the check after
    // them accepts either.
    Steps(3);
    EXPECT_TRUE(LoggedError(GetParam().expectedText)) << GetParam().name;
    // The world still works: a fresh crate falls onto fresh ground.
    Ground();
    // Placed 50 m off on both axes so that it cannot land on the object under test.
    Rigidbody* crate = Crate("Probe", Vector3(50, 2, 50));
    Steps(75);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.05f) << GetParam().name;
    // Looks for a NaN that got past the refusal into a body's state. Cases that add no body pass
    // through here with nothing to check.
    for (auto* rb : go->GetComponentsInChildren<Rigidbody>()) {
        EXPECT_TRUE(rb->position().IsFinite()) << GetParam().name;
        EXPECT_TRUE(rb->velocity().IsFinite()) << GetParam().name;
    }
}

// Three indices make a whole triangle, so the count is fine and the one fault is index 7, where
// two vertices allow only 0 and 1.
std::shared_ptr<Mesh> BrokenMesh() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}};
    m->indices = {0, 1, 7};
    return m;
}

const float kNaN = std::nanf("");

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInputTest,
    ::testing::Values(
        BadInputCase{"zero_box", [](PhysicsTest&, GameObject* go) { go->AddComponent<BoxCollider>()->set_size({0, 1, 1}); },
                     "must be positive and finite"},
        BadInputCase{"negative_box",
                     [](PhysicsTest&, GameObject* go) { go->AddComponent<BoxCollider>()->set_size({1, -2, 1}); },
                     "size (1, -2, 1) must be positive"},
        BadInputCase{"nan_box",
                     [](PhysicsTest&, GameObject* go) { go->AddComponent<BoxCollider>()->set_size({kNaN, 1, 1}); },
                     "must be positive and finite"},
        BadInputCase{"zero_scale",
                     [](PhysicsTest&, GameObject* go) {
                         // The box's own size is fine; a y scale of 0 is what flattens it, so the
                         // check has to look at the scaled shape.
                         go->transform()->set_localScale({1, 0, 1});
                         go->AddComponent<BoxCollider>();
                     },
                     "has no volume"},
        BadInputCase{"zero_sphere",
                     [](PhysicsTest&, GameObject* go) { go->AddComponent<SphereCollider>()->set_radius(0); },
                     "radius 0 must be positive"},
        BadInputCase{"negative_capsule",
                     [](PhysicsTest&, GameObject* go) { go->AddComponent<CapsuleCollider>()->set_radius(-1); },
                     "radius -1 must be positive"},
        BadInputCase{"capsule_axis",
                     [](PhysicsTest&, GameObject* go) { go->AddComponent<CapsuleCollider>()->set_direction(3); },
                     "direction 3 is not 0"},
        BadInputCase{"empty_mesh",
                     [](PhysicsTest&, GameObject* go) {
                         // A mesh that exists but holds nothing, which is a different case from
                         // having no mesh set.
                         go->AddComponent<MeshCollider>()->set_sharedMesh(std::make_shared<Mesh>());
                     },
                     "mesh with 0 vertices and 0 indices"},
        BadInputCase{"broken_mesh",
                     [](PhysicsTest&, GameObject* go) { go->AddComponent<MeshCollider>()->set_sharedMesh(BrokenMesh()); },
                     "index out of range"},
        BadInputCase{"nan_force",
                     [](PhysicsTest& t, GameObject* go) {
                         static_cast<BadInputTest&>(t).AddBox(go, Vector3::one());
                         static_cast<BadInputTest&>(t).Body(go)->AddForce({kNaN, 0, 0});
                     },
                     "force (nan, 0, 0) is not finite"},
        BadInputCase{"nan_position",
                     [](PhysicsTest& t, GameObject* go) { static_cast<BadInputTest&>(t).Body(go)->set_position({0, kNaN, 0}); },
                     "position (0, nan, 0) is not finite"},
        BadInputCase{"nan_explosion",
                     [](PhysicsTest& t, GameObject* go) {
                         static_cast<BadInputTest&>(t).Body(go)->AddExplosionForce(kNaN, Vector3::zero(), 5);
                     },
                     "explosion force nan"},
        BadInputCase{"zero_mass", [](PhysicsTest& t, GameObject* go) { static_cast<BadInputTest&>(t).Body(go)->set_mass(0); },
                     "mass 0 must be positive"},
        BadInputCase{"zero_ray", [](PhysicsTest&, GameObject*) { Physics::Raycast(Vector3::zero(), Vector3::zero()); },
                     "Raycast: the direction is zero"},
        BadInputCase{"nan_ray_origin",
                     [](PhysicsTest&, GameObject*) { Physics::Raycast(Vector3(kNaN, 0, 0), Vector3::up()); },
                     "must be finite; no hit"},
        BadInputCase{"zero_sphere_cast",
                     [](PhysicsTest&, GameObject*) {
                         // The call needs somewhere to put a result; the case looks only at the
                         // error.
                         RaycastHit hit;
                         Physics::SphereCast(Vector3::zero(), 0, Vector3::up(), hit);
                     },
                     "radius 0 must be positive"},
        BadInputCase{"bad_layer", [](PhysicsTest&, GameObject*) { Physics::IgnoreLayerCollision(3, 40); },
                     "must lie in 0..31"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ARejectedSizeKeepsTheLastGoodShape) {
    GameObject* go = Wall("Wall", Vector3::zero(), Vector3(2, 2, 2));
    auto* box = go->GetComponent<BoxCollider>();
    // One zero extent refuses the whole size: the two good values of 3 must not be taken over
    // either.
    box->set_size(Vector3(0, 3, 3));
    EXPECT_EQ(box->size(), Vector3(2, 2, 2));
    // Shows that the collider itself is still in the world, beyond the stored size being
    // unchanged.
    EXPECT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3::down(), 10.0f));
}

}  // namespace
}  // namespace fh::test
