/*
 * Runs enemies put together by AddEnemyKit on a small baked ground against a truck that stands for
 * the player. The fixture makes the ground, the game controller and the truck; a test then adds a
 * figure and its kit, moves the truck to provoke a reaction, and steps physics before it looks at
 * the kit's parts. Covered are the chase and the shooting, death and the return to the pool, a kit
 * that waits disabled on a walker, and a truck pushing an enemy out of its way.
 */
#include "content/level/EnemyKit.h"

#include <gtest/gtest.h>

#include "common/Layers.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "platform/physics/Rigidbody.h"
#include "world/EnemyAI.h"
#include "world/EnemyHealth.h"

namespace fh::test {
namespace {

using content::level::AddEnemyKit;
using content::level::AddFigure;
using content::level::EnemyKit;
using content::level::EnemyKitOptions;
using content::level::Figure;
using content::level::FigureMeshes;

// Walkable ground with its collider on the ground layer, and a game controller
// whose active player is a truck-sized dynamic box tagged "Player".
class EnemyKitTest : public PhysicsTest {
protected:
    // The mesh is baked before an enemy exists, because an agent needs it to stand on. The ground
    // box is 1 high with its centre at -0.5, so its top meets the walkable quad at y = 0.
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* walkable = Create("Walkable");
        walkable->AddComponent<NavMeshSource>()->SetMesh(Mesh::Quad(80, 80));
        ASSERT_TRUE(engine().GetService<NavMesh>()->BakeNow(scene()));
        Wall("Ground", {0, -0.5f, 0}, {80, 1, 80})->set_layer(layers::kGround);
        game = Create("GameManager")->AddComponent<GameManager>();
        player = At("Truck", {0, 0, 30});
        player->set_tag("Player");
        AddBox(player, {2.2f, 1.6f, 5})->set_center({0, 1.2f, 0});
        truck = Body(player, 3500, true);
        game->ActivePlayer = player;
    }

    // The figure comes first because the kit is built around it. The single step gives the new
    // components a frame before the test reads them.
    EnemyKit Armed(Vector3 at, EnemyKitOptions options = {}) {
        GameObject* root = At("Mobster", at);
        Figure figure = AddFigure(meshes, *root, "CharacterModel", {});
        EnemyKit kit = AddEnemyKit(meshes, *root, figure, options);
        Step();
        return kit;
    }
    // Counts root objects only, so an effect parented to something else would not be seen.
    int HitEffects() const {
        int n = 0;
        for (GameObject* go : const_cast<EnemyKitTest*>(this)->scene().GetRootGameObjects()) n += go->name() == "GunHit" ? 1 : 0;
        return n;
    }

    FigureMeshes meshes;
    GameManager* game = nullptr;
    GameObject* player = nullptr;
    Rigidbody* truck = nullptr;
};

TEST_F(EnemyKitTest, AnArmedFigureChasesRaisesItsGunAndItsShotsHitThePlayer) {
    EnemyKit kit = Armed({0, 0, 0});
    ASSERT_TRUE(kit.agent->isOnNavMesh());
    EXPECT_EQ(kit.ai->gameObject()->layer(), layers::kPeople);
    // A physics step is 0.02 s, so 30 steps give the enemy 0.6 s to cover more than 1 m towards
    // the truck at z = 30.
    StepPhysics(30);
    EXPECT_EQ(kit.animator->currentState(), "Run");
    EXPECT_GT(kit.ai->transform()->position().z, 1.0f);
    // The truck pulls up at the edge of the range: the enemy stands and shoots.
    player->transform()->set_position(kit.ai->transform()->position() + Vector3{0, 0, 12});
    StepPhysics(2);
    EXPECT_EQ(kit.animator->currentState(), "Shooting");
    EXPECT_FALSE(kit.agent->enabled());
    // Clearing the log here means that "Player Found" must have been written during the next 8
    // steps, not during the chase.
    engine().log().ClearCaptured();
    StepPhysics(8);  // the first loop's flash
    EXPECT_TRUE(Logged("Player Found"));
    EXPECT_EQ(HitEffects(), 1);
    EXPECT_TRUE(kit.tracer->gameObject()->activeSelf());
    EXPECT_TRUE(kit.muzzleFlash->activeSelf());
    // A forward z above 0.95 allows about 18 degrees off the line to the truck, which stands
    // straight ahead along z.
    EXPECT_GT(kit.gun->transform()->forward().z, 0.95f) << "the raised gun points at the truck";
    // The flash ends and the hit effect goes by itself.
    StepPhysics(12);
    EXPECT_FALSE(kit.tracer->gameObject()->activeSelf());
    EXPECT_EQ(HitEffects(), 0);
    // Driven off: the enemy takes up the chase.
    player->transform()->set_position({0, 0, -35});
    StepPhysics(30);
    EXPECT_EQ(kit.animator->currentState(), "Run");
    EXPECT_TRUE(kit.agent->enabled());
}

TEST_F(EnemyKitTest, DeathLaysTheDollDownAndAPooledEnemyComesBackWhole) {
    EnemyKitOptions o;
    o.mobster = true;
    EnemyKit kit = Armed({0, 0, 0}, o);
    // One blow worth the full health kills at once.
    kit.health->DealDamage(o.health);
    EXPECT_TRUE(kit.deathDoll->activeInHierarchy());
    EXPECT_TRUE(kit.deathEffect->activeInHierarchy());
    EXPECT_FALSE(kit.gun->activeSelf());
    EXPECT_FALSE(kit.range->enabled());
    for (const Ref<Renderer>& r : kit.health->CharacterMeshes) EXPECT_FALSE(r->enabled());
    Advance(EnemyHealth::kResetAfter + 0.05);
    // The root is now inactive, so the checks below read activeSelf, each part's own flag;
    // activeInHierarchy would be false for all of them. They show that the parts are put back
    // before the enemy is used again.
    EXPECT_FALSE(kit.ai->gameObject()->activeSelf());
    EXPECT_TRUE(kit.ai->PatrolMode) << "a mobster that is no quest enemy";
    EXPECT_FALSE(kit.deathDoll->activeSelf());
    EXPECT_TRUE(kit.gun->activeSelf());
    EXPECT_TRUE(kit.range->enabled());
}

TEST_F(EnemyKitTest, AWalkersKitWaitsDisabledOnTheWalkersOwnAnimatorAndBody) {
    GameObject* root = At("Walker", {5, 0, 5});
    Figure figure = AddFigure(meshes, *root, "CharacterModel", {});
    // The animator and the body are added before the kit, which has to take them over: a second
    // one of either on the same root would make the counts below fail.
    auto* own = root->AddComponent<Animator>();
    own->AddState("Walk", 1.0f, true);
    Rigidbody* body = Body(root, 60, true);
    EnemyKitOptions o;
    o.armed = false;
    o.withHealth = false;
    EnemyKit kit = AddEnemyKit(meshes, *root, figure, o);
    EXPECT_EQ(kit.animator, own);
    EXPECT_EQ(kit.body, body);
    EXPECT_EQ(root->GetComponents<Animator>().size(), 1u);
    EXPECT_EQ(root->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_EQ(kit.health, nullptr);
    EXPECT_EQ(root->GetComponent<CapsuleCollider>(), nullptr);
    EXPECT_EQ(own->currentState(), "Walk") << "its entry state stays";
    // The truck stands 3 m away for 0.6 s, well within reach, so only the disabled parts keep the
    // enemy quiet.
    player->transform()->set_position({5, 0, 8});
    StepPhysics(30);
    EXPECT_FALSE(kit.ai->enabled());
    EXPECT_FALSE(kit.agent->enabled());
    EXPECT_FALSE(kit.range->enabled());
    EXPECT_FALSE(kit.gun->activeSelf());
    EXPECT_FALSE(own->GetBool("Shooting"));
    // Turned hostile the way the walker does it: the same kit shoots.
    kit.agent->set_enabled(true);
    kit.ai->set_enabled(true);
    kit.range->set_enabled(true);
    kit.gun->SetActive(true);
    StepPhysics(3);
    EXPECT_TRUE(own->GetBool("Shooting"));
    EXPECT_EQ(own->currentState(), "Shooting");
}

TEST_F(EnemyKitTest, ATruckDrivingIntoAStandingEnemyPushesItAsideAndDrivesOn) {
    EnemyKitOptions o;
    EnemyKit kit = Armed({0, 0, 0}, o);
    kit.ai->PatrolMode = true;  // it stands in the road
    kit.agent->ResetPath();
    truck->set_isKinematic(false);
    truck->set_useGravity(false);
    // With gravity off, height frozen and rotation frozen, the truck can only slide over the
    // ground, so its path depends on the push alone.
    truck->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    // Set 0.3 to the side, the truck still meets the enemy, being 2.2 wide, but not dead centre.
    player->transform()->set_position({0.3f, 0, 10});
    StepPhysics(1);
    truck->set_velocity({0, 0, -6});
    StepPhysics(150);  // 3 s: 18 m at that speed, the enemy 10 m ahead
    // From z = 10 to -4 is 14 m of the 18 m a free run would cover, which leaves 4 m for what the
    // collision costs.
    EXPECT_LT(player->transform()->position().z, -4.0f) << "the truck got past";
    EXPECT_GT(Vector3::Distance(kit.ai->transform()->position(), {0, 0, 0}), 0.5f) << "the enemy was pushed";
}

}  // namespace
}  // namespace fh::test
