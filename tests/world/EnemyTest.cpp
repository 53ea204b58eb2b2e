#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/Layers.h"
#include "level/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Prefab.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Renderer.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/EnemyAI.h"
#include "world/EnemyHealth.h"
#include "world/EnemyRespawner.h"

namespace fh::test {
namespace {

// Runs an action inside the next frame's per-frame step, as an event of the
// scene would.
struct InFrame final : Behaviour {
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

struct Enemy {
    GameObject* root = nullptr;
    EnemyAI* ai = nullptr;
    EnemyHealth* health = nullptr;
    NavMeshAgent* agent = nullptr;
    Animator* anim = nullptr;
    SphereCollider* range = nullptr;
    Renderer* body = nullptr;
    bool Shooting() const { return anim->GetBool("Shooting"); }
};

// A 60 x 60 m walkable ground with a collider on the ground layer, a game
// controller whose active player is a truck-sized box tagged "Player", and
// enemies made the way the level makes them: agent, brain, health, animator
// whose looping "Shooting" clip fires the muzzle flash, a light body, a
// capsule, a range sphere on a child and a gun whose muzzle looks along +z.
class EnemyTest : public PhysicsTest {
protected:
    static constexpr float kRange = 6;
    static constexpr float kGunHeight = 1.2f;
    static constexpr float kFlashAt = 0.1f, kFlashOffAt = 0.3f, kClip = 0.6f;

    void SetUp() override {
        PhysicsTest::SetUp();
        nav = engine().GetService<NavMesh>();
        ASSERT_NE(nav, nullptr);
        GameObject* walkable = Create("Walkable");
        auto* source = walkable->AddComponent<NavMeshSource>();
        source->SetMesh(Mesh::Quad(60, 60));
        ASSERT_TRUE(nav->BakeNow(scene()));
        GameObject* ground = Wall("Ground", {0, -0.5f, 0}, {60, 1, 60});
        ground->set_layer(layers::kGround);
        game = Create("GameManager")->AddComponent<GameManager>();
        player = At("Player", {25, 0, 0});
        player->set_tag("Player");
        auto* box = AddBox(player, {2, 2, 4});
        box->set_center({0, 1, 0});
        Body(player, 1500, true);
        game->ActivePlayer = player;
        caller = Create("Caller")->AddComponent<InFrame>();
        hitEffect = Prefab("GunHit", [](GameObject& root) { root.set_tag("GunHit"); });
    }

    Enemy MakeEnemy(Vector3 at, bool pooled = true, bool patrol = false) {
        Enemy e;
        e.root = At("Enemy", at);
        e.root->set_layer(layers::kPeople);
        e.anim = e.root->AddComponent<Animator>();
        e.anim->AddState("Idle");
        e.anim->AddState("Shooting", kClip, true);
        e.anim->AddEvent("Shooting", kFlashAt, "ActivateGunMuzzle");
        e.anim->AddEvent("Shooting", kFlashOffAt, "DeactivateGunMuzzle");
        e.anim->AddBoolTransition("", "Shooting", "Shooting", true);
        e.anim->AddBoolTransition("Shooting", "Idle", "Shooting", false);
        e.anim->Play("Idle");
        e.agent = e.root->AddComponent<NavMeshAgent>();
        e.agent->set_speed(4);
        auto* capsule = e.root->AddComponent<CapsuleCollider>();
        capsule->set_center({0, 0.9f, 0});
        auto* body = Body(e.root, 70);
        body->set_useGravity(false);
        body->set_constraints(RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
        GameObject* rangeHolder = GameObject::Create("Range", e.root->transform());
        rangeHolder->set_layer(layers::kPeople);
        e.range = rangeHolder->AddComponent<SphereCollider>();
        e.range->set_radius(kRange);
        e.range->set_isTrigger(true);
        GameObject* look = GameObject::Create("Body", e.root->transform());
        e.body = look->AddComponent<Renderer>();

        e.ai = e.root->AddComponent<EnemyAI>();
        GameObject* gun = GameObject::Create("Gun", e.root->transform());
        gun->transform()->set_localPosition({0.3f, kGunHeight, 0.4f});
        e.ai->Gun = gun;
        e.ai->GunBulletSpawner = GameObject::Create("Muzzle", gun->transform())->transform();
        e.ai->GunMuzzle = Hidden(gun, "Flash");
        GameObject* tracer = Hidden(gun, "Tracer");
        e.ai->TargetLine = tracer->AddComponent<LineRenderer>();
        e.ai->GunHit = hitEffect;
        e.ai->layerMask = layers::Mask(layers::kDefault) | layers::Mask(layers::kGround);
        e.ai->PatrolMode = patrol;

        e.health = e.root->AddComponent<EnemyHealth>();
        e.health->Health = 3;
        e.health->PoolableEnemy = pooled;
        e.health->EnemyArtificialIntelligence = e.ai;
        e.health->EnemyRangeSphere = rangeHolder;
        e.health->CharacterMeshes = {e.body};
        e.health->DeathDoll = Hidden(e.root, "DeathDoll");
        // Outside the enemy: it outlives a destroyed enemy and shows whether a reset ran.
        GameObject* effect = Create("DeathEffect");
        effect->SetActive(false);
        e.health->DeathEffect = effect;
        Step();
        return e;
    }

    static GameObject* Hidden(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->SetActive(false);
        return go;
    }
    void PlayerTo(Vector3 p) { player->transform()->set_position(p); }
    // Runs in the next frame's per-frame step, then finishes that frame.
    void InFrameDo(std::function<void()> action) {
        caller->action = std::move(action);
        StepPhysics(1);
    }
    int HitEffects() const { return static_cast<int>(GameObject::FindGameObjectsWithTag("GunHit").size()); }
    bool Logged(std::string_view text, LogLevel level) {
        for (auto& r : engine().log().Captured())
            if (r.level == level && r.text.find(text) != std::string::npos) return true;
        return false;
    }
    // Apart on the ground plane (the agent stands on the mesh, a little above the ground).
    static float Flat(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.z}, {b.x, b.z}); }
    static float Facing(const Enemy& e, Vector3 target) {
        Vector3 to = target - e.root->transform()->position();
        to.y = 0;
        return Vector3::Dot(e.root->transform()->forward(), to.normalized());
    }

    NavMesh* nav = nullptr;
    GameManager* game = nullptr;
    GameObject* player = nullptr;
    InFrame* caller = nullptr;
    Prefab hitEffect;
};

TEST_F(EnemyTest, ChasesThePlayerOverTheMeshAndFollowsWhereThePlayerGoes) {
    Enemy e = MakeEnemy({-20, 0, 0});
    ASSERT_TRUE(e.agent->isOnNavMesh());
    StepPhysics(60);
    const Vector3 after = e.root->transform()->position();
    EXPECT_GT(after.x, -18.5f) << "it walked toward the player";
    EXPECT_NEAR(e.agent->destination().x, 25, 0.5f);
    EXPECT_FALSE(e.Shooting());
    // The player drives off: the chase turns with it.
    PlayerTo({10, 0, 25});
    StepPhysics(60);
    EXPECT_NEAR(e.agent->destination().z, 25, 0.5f);
    EXPECT_GT(e.root->transform()->position().z, after.z + 1);
    // Without an active player the enemy keeps its last destination and says nothing.
    game->ActivePlayer = nullptr;
    engine().log().ClearCaptured();
    StepPhysics(10);
    EXPECT_NEAR(e.agent->destination().z, 25, 0.5f);
    EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(EnemyTest, StopsInRangeFacesThePlayerAndItsFlashesHitWithEffectAndTracer) {
    Enemy e = MakeEnemy({0, 0, 0});
    PlayerTo({kRange + 4, 0, 4});
    StepPhysics(2);
    ASSERT_TRUE(e.agent->enabled());
    engine().log().ClearCaptured();
    // Walks into the volume on the enemy's left-front: it stands and turns to the player.
    PlayerTo({3, 0, 3});
    StepPhysics(2);
    EXPECT_TRUE(e.ai->Once);
    EXPECT_TRUE(e.ai->OnceStayCalled);
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_TRUE(e.Shooting());
    EXPECT_GT(Facing(e, player->transform()->position()), 0.999f);
    const Vector3 standing = e.root->transform()->position();
    // One clip: the flash at 0.1 s, its ray in the next physics step, off at 0.3 s.
    StepPhysics(8);
    EXPECT_TRUE(Logged("Player Found", LogLevel::Info));
    EXPECT_EQ(HitEffects(), 1);
    EXPECT_FALSE(e.ai->Shoot);
    ASSERT_NE(e.ai->hit.gameObject, nullptr);
    EXPECT_EQ(e.ai->hit.gameObject, player);
    const LineRenderer* line = e.ai->TargetLine.get();
    EXPECT_TRUE(line->gameObject()->activeSelf());
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_LT(Vector3::Distance(line->GetPosition(0), line->transform()->position()), 1e-4f);
    EXPECT_LT(Vector3::Distance(line->GetPosition(1), e.ai->hit.point), 1e-4f);
    EXPECT_TRUE(e.ai->GunMuzzle->activeSelf());
    StepPhysics(12);  // past 0.3 s of the clip
    EXPECT_FALSE(line->gameObject()->activeSelf());
    EXPECT_FALSE(e.ai->GunMuzzle->activeSelf());
    // A second loop of the clip shoots again; the enemy has not moved.
    StepPhysics(30);
    EXPECT_EQ(HitEffects(), 2);
    EXPECT_LT(Flat(e.root->transform()->position(), standing), 1e-3f);
}

TEST_F(EnemyTest, AShotThatMeetsSomethingElseFirstLeavesNoMarkAndIsCleared) {
    Enemy e = MakeEnemy({0, 0, 0});
    e.anim->set_speed(0);  // the test fires the flashes itself
    PlayerTo({0, 0, 5});
    StepPhysics(2);
    ASSERT_FALSE(e.agent->enabled());
    GameObject* wall = Wall("Crate", {0, 1, 2.5f}, {3, 3, 0.5f});
    StepPhysics(1);
    engine().log().ClearCaptured();
    // The flash comes from the animation in a frame; the ray goes in the next physics step.
    InFrameDo([&] { e.ai->ActivateGunMuzzle(); });
    EXPECT_TRUE(e.ai->Shoot);
    StepPhysics(1);
    EXPECT_FALSE(e.ai->Shoot);
    EXPECT_EQ(e.ai->hit.gameObject, wall);
    EXPECT_FALSE(Logged("Player Found", LogLevel::Info));
    EXPECT_EQ(HitEffects(), 0);
    EXPECT_FALSE(e.ai->TargetLine->gameObject()->activeSelf());
    // A layer the shot does not see lets the ray through to the player.
    wall->set_layer(layers::kTraffic);
    InFrameDo([&] { e.ai->ActivateGunMuzzle(); });
    StepPhysics(1);
    EXPECT_EQ(e.ai->hit.gameObject, player);
    EXPECT_EQ(HitEffects(), 1);
    // Nothing at all within 90 m: no hit, still cleared.
    Object::Destroy(player);
    Object::Destroy(wall);
    StepPhysics(1);
    InFrameDo([&] { e.ai->ActivateGunMuzzle(); });
    e.ai->CheckTarget();
    EXPECT_FALSE(e.ai->Shoot);
    EXPECT_EQ(e.ai->hit.collider, nullptr);
}

TEST_F(EnemyTest, EnteringAndLeavingTheRangeAgainAndAgainTogglesShootingAndTheChase) {
    Enemy e = MakeEnemy({0, 0, 0});
    for (int round = 0; round < 3; ++round) {
        PlayerTo({0, 0, kRange - 1});
        StepPhysics(2);
        EXPECT_TRUE(e.Shooting()) << round;
        EXPECT_FALSE(e.agent->enabled()) << round;
        PlayerTo({0, 0, 25});
        StepPhysics(2);
        EXPECT_FALSE(e.Shooting()) << round;
        EXPECT_TRUE(e.agent->enabled()) << round;
        EXPECT_TRUE(e.ai->OnceTriggerExit) << round;
        EXPECT_FALSE(e.ai->Once) << round;
        StepPhysics(1);
        EXPECT_TRUE(e.agent->hasPath() || e.agent->pathPending()) << "chasing again, round " << round;
        EXPECT_NEAR(e.agent->destination().z, 25, 0.5f) << round;
        e.root->transform()->set_position({0, 0, 0});
        StepPhysics(1);
    }
    // Just outside the sphere (its edge 0.05 m from the truck's box) nothing starts.
    PlayerTo({0, 0, kRange + 2.05f});
    StepPhysics(2);
    EXPECT_FALSE(e.Shooting());
}

TEST_F(EnemyTest, APlayerVehicleOfSeveralCollidersLeavesWhenTheLastOneHasAndAHiddenOneLeavesToo) {
    Enemy e = MakeEnemy({0, 0, 0});
    GameObject* trailer = At("Trailer", {0, 0, 0});
    trailer->transform()->SetParent(player->transform());
    trailer->transform()->set_localPosition({0, 0, 6});
    trailer->set_tag("Player");
    AddBox(trailer, {2, 2, 4})->set_center({0, 1, 0});
    PlayerTo({0, 0, kRange - 1});  // truck inside, trailer outside
    StepPhysics(2);
    ASSERT_TRUE(e.Shooting());
    PlayerTo({0, 0, -kRange - 2});  // truck out beyond, trailer across the sphere
    StepPhysics(2);
    EXPECT_TRUE(e.Shooting()) << "the trailer is still inside";
    EXPECT_FALSE(e.agent->enabled());
    // The player switches vehicle: the one in range is hidden, and its overlaps
    // end with no exit; the enemy takes up the chase.
    player->SetActive(false);
    game->ActivePlayer = At("Walker", {20, 0, 20});
    StepPhysics(2);
    EXPECT_FALSE(e.Shooting());
    EXPECT_TRUE(e.agent->enabled());
}

TEST_F(EnemyTest, APatrollingEnemyNeitherChasesNorShoots) {
    Enemy e = MakeEnemy({0, 0, 0}, true, true);
    PlayerTo({0, 0, 20});
    StepPhysics(30);
    EXPECT_LT(Flat(e.root->transform()->position(), {}), 0.05f);
    PlayerTo({0, 0, 3});
    StepPhysics(40);
    EXPECT_FALSE(e.Shooting());
    EXPECT_TRUE(e.agent->enabled());
    EXPECT_EQ(HitEffects(), 0);
}

TEST_F(EnemyTest, DeathShowsTheDollAndEffectAndANonPooledEnemyGoesAtThreeSecondsBeforeItsReset) {
    Enemy e = MakeEnemy({4, 0, -3}, false);
    e.root->transform()->set_rotation(Quaternion::Euler(0, 30, 0));
    PlayerTo({0, 0, 20});
    StepPhysics(5);
    double died = 0;
    InFrameDo([&] {
        e.health->DealDamage(2);
        EXPECT_FALSE(e.health->Dead);
        e.health->DealDamage(1);  // exactly what was left
        died = engine().time().time;
    });
    ASSERT_TRUE(e.health->Dead);
    GameObject* effect = e.health->DeathEffect.get();
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_LT(Vector3::Distance(effect->transform()->position(), e.root->transform()->position()), 1e-4f);
    EXPECT_GT(Quaternion::Dot(effect->transform()->rotation(), e.root->transform()->rotation()), 0.9999f);
    EXPECT_TRUE(e.health->DeathDoll->activeSelf());
    EXPECT_FALSE(e.body->enabled());
    EXPECT_FALSE(e.anim->enabled());
    EXPECT_FALSE(e.range->enabled());
    EXPECT_TRUE(e.root->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(e.agent->enabled());
    EXPECT_FALSE(e.root->GetComponent<CapsuleCollider>()->enabled());
    EXPECT_FALSE(e.ai->Gun->activeSelf());
    // More damage lowers health but does not die again.
    e.health->DealDamage(5);
    EXPECT_EQ(e.health->Health, -5);
    Ref<GameObject> enemy = e.root;
    while (engine().time().time + 1.0 / 60 < died + EnemyHealth::kDestroyAfter - 1e-6) Step();
    ASSERT_TRUE(enemy);
    Step();
    EXPECT_FALSE(enemy) << "destroyed at 3 s";
    Advance(1);
    EXPECT_TRUE(effect->activeSelf()) << "the reset due at 3.1 s never ran";
}

TEST_F(EnemyTest, APooledEnemyIsRestoredAndHiddenAndOnlyAMobsterThatIsNoQuestEnemyPatrols) {
    struct Case {
        bool quest, mobster, patrols;
    };
    for (Case c : {Case{false, true, true}, Case{true, true, false}, Case{false, false, false}, Case{true, false, false}}) {
        Enemy e = MakeEnemy({0, 0, 0});
        e.health->QuestEnemy = c.quest;
        e.health->MobsterEnemy = c.mobster;
        e.health->Hit = true;
        PlayerTo({0, 0, 3});
        StepPhysics(20);
        double died = 0;
        InFrameDo([&] {
            e.health->DealDamage(10);
            died = engine().time().time;
        });
        while (engine().time().time + 1.0 / 60 < died + EnemyHealth::kResetAfter - 1e-6) Step();
        ASSERT_TRUE(e.root->activeSelf());
        ASSERT_TRUE(e.health->Dead);
        Step();
        EXPECT_FALSE(e.root->activeSelf()) << "hidden, ready to be placed again";
        EXPECT_FALSE(e.health->Dead);
        EXPECT_EQ(e.health->Health, 3);
        EXPECT_TRUE(e.body->enabled());
        EXPECT_TRUE(e.anim->enabled());
        EXPECT_TRUE(e.range->enabled());
        EXPECT_FALSE(e.root->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_TRUE(e.agent->enabled());
        EXPECT_TRUE(e.root->GetComponent<CapsuleCollider>()->enabled());
        EXPECT_TRUE(e.ai->Gun->activeSelf());
        EXPECT_FALSE(e.health->DeathDoll->activeSelf());
        EXPECT_FALSE(e.health->DeathEffect->activeSelf());
        EXPECT_EQ(e.ai->PatrolMode, c.patrols) << c.quest << c.mobster;
        EXPECT_EQ(e.health->Hit, !c.patrols) << c.quest << c.mobster;
        // Shown again far from the player it starts out chasing, not shooting.
        PlayerTo({0, 0, 25});
        e.root->SetActive(true);
        StepPhysics(30);
        EXPECT_FALSE(e.Shooting());
        EXPECT_EQ(e.root->transform()->position().z > 1, !c.patrols) << c.quest << c.mobster;
        Object::Destroy(e.root);
        Object::Destroy(e.health->DeathEffect.get());
        Step();
    }
}

TEST_F(EnemyTest, AnEnemyOffTheMeshSaysSoOnceAndStands) {
    const Vector3 at{200, 0, 200};
    Enemy e = MakeEnemy(at);
    StepPhysics(60);
    EXPECT_FALSE(e.agent->isOnNavMesh());
    int warnings = 0;
    for (auto& r : engine().log().Captured())
        warnings += r.level == LogLevel::Warning && r.text.find("NOT ON NAVMESH: Enemy") == 0 ? 1 : 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_LT(Vector3::Distance(e.root->transform()->position(), at), 1e-3f);
    // An enemy on the mesh beside it chases quietly.
    engine().log().ClearCaptured();
    Enemy onMesh = MakeEnemy({-20, 0, 0});
    StepPhysics(30);
    EXPECT_FALSE(Logged("NOT ON NAVMESH", LogLevel::Warning));
    EXPECT_GT(onMesh.root->transform()->position().x, -19.5f);
}

TEST_F(EnemyTest, APlayerHighAboveTheMeshKeepsTheChaseOnItsLastDestination) {
    Enemy e = MakeEnemy({-20, 0, 0});
    PlayerTo({10, 0, 10});
    StepPhysics(5);
    engine().log().ClearCaptured();
    PlayerTo({10, 60, 10});  // the helicopter
    StepPhysics(20);
    PlayerTo({12, 60, 10});
    StepPhysics(20);
    EXPECT_EQ(ErrorCount(), 0);
    EXPECT_NEAR(e.agent->destination().x, 10, 0.5f);
    EXPECT_GT(e.root->transform()->position().x, -18.5f) << "still on its way";
    // Landed again: found again.
    PlayerTo({12, 0, 10});
    StepPhysics(2);
    EXPECT_NEAR(e.agent->destination().x, 12, 0.5f);
}

TEST_F(EnemyTest, TheAnimationEventsAndInvokeReachTheOperationsByName) {
    Enemy e = MakeEnemy({0, 0, 0});
    for (const char* op : {"ActivateGunMuzzle", "DeactivateGunMuzzle", "CheckTarget"})
        EXPECT_TRUE(e.ai->HasOperation(op)) << op;
    for (const char* op : {"Reset", "Die"}) EXPECT_TRUE(e.health->HasOperation(op)) << op;
    e.health->Invoke("Die", 0.5f);
    StepPhysics(24);
    EXPECT_FALSE(e.health->Dead);
    StepPhysics(2);
    EXPECT_TRUE(e.health->Dead);
}

// The group's keeper puts reset enemies back at their posts, once they have been
// hidden long enough and only while the player is far from the post but near
// the group; it takes back enemies the player has left far behind.
TEST_F(EnemyTest, TheRespawnerPutsEnemiesBackAtTheirPostsAndTakesThemInWhenThePlayerIsFarAway) {
    Enemy e = MakeEnemy({-10, 0, 5});
    e.health->QuestEnemy = true;
    GameObject* group = At("Group", {-10, 0, 5});
    auto* keeper = group->AddComponent<EnemyRespawner>();
    keeper->Enemies = {e.health};
    keeper->RespawnDelay = 4;
    keeper->PlayerDistance = 20;
    keeper->ShowDistance = 60;
    keeper->HideDistance = 90;
    auto waitShown = [&](int frames) {
        for (int frame = 0; frame < frames && !e.root->activeSelf(); ++frame) Step();
        return e.root->activeSelf();
    };
    PlayerTo({-10, 0, 10});
    StepPhysics(2);
    e.root->transform()->set_position({0, 0, 0});  // it chased away from its post
    InFrameDo([&] { e.health->DealDamage(10); });
    Advance(EnemyHealth::kResetAfter + 0.1);
    ASSERT_FALSE(e.root->activeSelf());
    Advance(keeper->RespawnDelay + 2);
    EXPECT_FALSE(e.root->activeSelf()) << "the player is 5 m from the post";
    PlayerTo({-10, 0, 25});  // 20 m away: exactly far enough
    ASSERT_TRUE(waitShown(70));
    EXPECT_LT(Flat(e.root->transform()->position(), {-10, 0, 5}), 0.1f);
    EXPECT_FALSE(e.health->Dead);
    StepPhysics(30);
    EXPECT_GT(e.root->transform()->position().z, 6) << "it chases again";
    // The player 90 m from the group keeps it out; a little farther takes it in.
    PlayerTo({80, 0, 5});
    Advance(2.5);
    EXPECT_TRUE(e.root->activeSelf());
    PlayerTo({80.5f, 0, 5});
    Advance(1.1);
    EXPECT_FALSE(e.root->activeSelf());
    // Back near the group, it is out again after its delay, at its post.
    PlayerTo({20, 0, 5});
    Advance(keeper->RespawnDelay - 1.5);
    EXPECT_FALSE(e.root->activeSelf());
    ASSERT_TRUE(waitShown(200));
    EXPECT_LT(Flat(e.root->transform()->position(), {-10, 0, 5}), 0.1f);
}

TEST_F(EnemyTest, AnEnemyMadeHiddenComesOutAtTheFirstCheckOnlyWhileThePlayerIsNearTheGroup) {
    Enemy e = MakeEnemy({5, 0, 5});
    e.root->SetActive(false);
    auto* keeper = At("Group", {0, 0, 0})->AddComponent<EnemyRespawner>();
    keeper->Enemies = {e.health};
    keeper->ShowDistance = 40;
    keeper->PlayerDistance = 10;
    PlayerTo({45, 0, 0});
    Advance(EnemyRespawner::kCheckEvery * 3);
    EXPECT_FALSE(e.root->activeSelf()) << "45 m from the group";
    PlayerTo({25, 0, 0});
    Advance(EnemyRespawner::kCheckEvery + 0.05);
    EXPECT_TRUE(e.root->activeSelf());
}

}  // namespace
}  // namespace fh::test
