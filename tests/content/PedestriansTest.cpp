// The level's lane walker as its template makes it: struck slowly by the
// player's vehicle it falls and gets up, struck fast it is thrown.
#include "content/level/Pedestrians.h"

#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/CharacterHitDetector.h"
#include "world/CivilianHealth.h"
#include "world/HumanAI.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh::test {
namespace {

// A bare stage for one walker: flat ground, a way point 150 ahead along z, and a truck standing to
// the side that a test sends along +x by giving it a velocity.
class PedestriansTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground(400);
        GameObject* far = At("Far", {0, 0, 150});
        far->AddComponent<WayPoint>()->Width = 0;
        target = far->GetComponent<WayPoint>();
        player = At("Truck", {-6, 0.1f, 0});
        player->set_tag("Player");
        // The box reaches from x -7 to -5, so its front has 5 to cover to a walker at the origin:
        // one second at speed 5, a third of a second at 15.
        AddBox(player, {2, 2, 4})->set_center({0, 1, 0});
        truck = Body(player, 3500);
        // Without gravity, and with height and rotation frozen, the truck glides upright just
        // above the ground at the speed a test gives it.
        truck->set_useGravity(false);
        truck->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
        Create("GameManager")->AddComponent<GameManager>()->ActivePlayer = player;
    }

    GameObject* Walker(size_t kind = 0) {
        GameObject* w = Instantiate(content::level::LaneWalkerTemplates(meshes)[kind], {0, 0, 0}, Quaternion::identity());
        // The target is given before the next step, so the walker has somewhere to go from its
        // first update.
        w->GetComponent<WayPointNavigator>()->CurrentWayPoint = target;
        return w;
    }

    std::shared_ptr<content::level::FigureMeshes> meshes = std::make_shared<content::level::FigureMeshes>();
    WayPoint* target = nullptr;
    GameObject* player = nullptr;
    Rigidbody* truck = nullptr;
};

TEST_F(PedestriansTest, StruckSlowlyAWalkerLiesDownForTheKnockDownAndWalksOn) {
    GameObject* w = Walker();
    auto* anim = w->GetComponent<Animator>();
    auto* brain = w->GetComponentInChildren<HumanAI>(true);
    Step(2);
    ASSERT_EQ(anim->currentState(), "Walk");
    truck->set_velocity({5, 0, 0});
    // Stops at the first frame that registers the hit; the bound ends the wait if the truck
    // misses, and the assertion then reports it.
    for (int i = 0; i < 120 && !brain->Hit; ++i) Step();
    ASSERT_TRUE(brain->Hit);
    // The truck is halted and taken 40 away so that it cannot strike the fallen walker again.
    truck->set_velocity({});
    player->transform()->set_position({-40, 0.1f, 0});
    Step(3);
    const std::string fall = anim->currentState();
    EXPECT_TRUE(fall == "FallBack" || fall == "FallFront") << fall;
    EXPECT_FALSE(w->GetComponent<CivilianHealth>()->IsDead);
    // It lies there until the knock-down is over, then walks on.
    while (brain->Hit) {
        // The state is compared on each frame of the knock-down, so getting up early or changing
        // to the other fall fails here.
        ASSERT_EQ(anim->currentState(), fall);
        Step();
    }
    Step(2);
    EXPECT_EQ(anim->currentState(), "Walk");
}

TEST_F(PedestriansTest, StruckFastAWalkerIsThrownAlongTheVehiclesWayAndItsLossIsSaid) {
    GameObject* w = Walker();
    auto* health = w->GetComponent<CivilianHealth>();
    Step(2);
    // Three times the speed of the slow case, which is enough to kill instead of knocking down.
    truck->set_velocity({15, 0, 0});
    for (int i = 0; i < 60 && !health->IsDead; ++i) Step();
    ASSERT_TRUE(health->IsDead);
    GameObject* thrown = health->BodyDouble.get();
    ASSERT_TRUE(thrown->activeSelf());
    EXPECT_FALSE(health->DeathDoll->activeSelf());
    // The throw is measured on the double's first child, and x is the axis the truck drives along.
    const Vector3 torso = thrown->transform()->GetChild(0)->position();
    StepPhysics(10);
    EXPECT_GT(thrown->transform()->GetChild(0)->position().x, torso.x + 1.0f);
    // This walker was placed by hand, so its death finds no spawner to report to and logs that
    // under its own path.
    EXPECT_TRUE(LoggedError(w->HierarchyPath() + ": no spawner"));
    // The body double goes again after a while.
    Advance(9);
    EXPECT_FALSE(thrown->activeSelf());
}

TEST_F(PedestriansTest, AHostileWalkerStruckFastTakesUpItsGunInsteadOfDying) {
    // The last template is the hostile one, as the assertion below confirms.
    GameObject* w = Walker(content::level::LaneWalkerTemplates(meshes).size() - 1);
    auto* brain = w->GetComponentInChildren<HumanAI>(true);
    ASSERT_TRUE(brain->HostileBehaviour);
    Step(2);
    truck->set_velocity({15, 0, 0});
    for (int i = 0; i < 60 && !brain->OnVengence; ++i) Step();
    EXPECT_TRUE(brain->OnVengence);
    // The same speed that kills an ordinary walker leaves this one alive and turns it to
    // vengeance.
    EXPECT_FALSE(w->GetComponent<CivilianHealth>()->IsDead);
    EXPECT_TRUE(brain->CrossHair->activeSelf());
}

}  // namespace
}  // namespace fh::test
