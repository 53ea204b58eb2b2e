/*
 * Places the player's body near or against pedestrians, steps the world and checks how they react.
 * Lane walkers are built from a template, either set by hand on a loop of lane points or made by a
 * spawner that brings them back after a loss; the later tests use a civilian that walks by a
 * navigation agent and turns into a ragdoll. The reactions come from distance checks in each frame
 * and from trigger and collision callbacks, so a test has to move the player first and step
 * afterwards. The fixture remembers the lane or spawner made last, and the tests read the expected
 * way points and the loss count from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "TrafficFixture.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/CapsuleCollider.h"
#include "world/CharacterHitDetector.h"
#include "world/CivilianAI.h"
#include "world/CivilianHealth.h"
#include "world/EnemyAI.h"
#include "world/HumanAI.h"
#include "world/RagDollResetter.h"

namespace fh::test {
namespace {

constexpr float kNear = 8;  // the brain's stopping distance

// What a lane walker is made of, for a test to pick from.
struct WalkerParts {
    GameObject* root = nullptr;
    CharacterNavigationController* controller = nullptr;
    WayPointNavigator* navigator = nullptr;
    CharacterHitDetector* detector = nullptr;
    CivilianHealth* health = nullptr;
    HumanAI* brain = nullptr;
    Animator* anim = nullptr;
    BoxCollider* box = nullptr;
    SphereCollider* sphere = nullptr;
    EnemyAI* enemy = nullptr;
    // Gathers plain pointers that own nothing, so they are of no use once the root is destroyed. A
    // part the walker lacks stays null: enemy, for one, on a walker that is not hostile. The brain
    // sits on a child that is switched off when the walker turns into an enemy, hence the true
    // that includes inactive children.
    static WalkerParts Of(GameObject* w) {
        WalkerParts p;
        p.root = w;
        p.controller = w->GetComponent<CharacterNavigationController>();
        p.navigator = w->GetComponent<WayPointNavigator>();
        p.detector = w->GetComponent<CharacterHitDetector>();
        p.health = w->GetComponent<CivilianHealth>();
        p.brain = w->GetComponentInChildren<HumanAI>(true);
        p.anim = w->GetComponent<Animator>();
        p.box = w->GetComponent<BoxCollider>();
        p.sphere = w->GetComponent<SphereCollider>();
        p.enemy = w->GetComponent<EnemyAI>();
        return p;
    }
    // The name must belong to an existing child, because the result of Find is dereferenced at
    // once. Hidden children such as the gun are reached this way too.
    GameObject* Child(const char* name) const { return root->transform()->Find(name)->gameObject(); }
    Vector3 at() const { return root->transform()->position(); }
};

// Lane walkers made the way the level makes them: a kinematic body whose box is
// the hit volume, the brain on a child with a face at the front and the back, a
// death doll and a body double, and the disabled enemy kit of a hostile walker.
class PedestrianTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        Ground(2000);
        // The player's body: held where the test puts it, and touching what it overlaps.
        player->AddComponent<BoxCollider>()->set_size({2, 2, 2});
        Body(player, 1000)->set_useGravity(false);
        player->GetComponent<Rigidbody>()->set_constraints(RigidbodyConstraints::FreezeAll);
    }

    // Static, since it runs from the template's callback whenever a walker is instantiated and may
    // not depend on a fixture. Everything that differs between walkers comes in as an argument.
    static void BuildWalker(GameObject& w, bool hostile, float speed) {
        w.set_tag("NPC");
        auto* box = w.AddComponent<BoxCollider>();
        box->set_size({0.8f, 1.8f, 0.8f});
        // Half of the 1.8 height, so the box starts at the walker's origin and its feet stand on
        // the ground.
        box->set_center({0, 0.9f, 0});
        // A trigger reports the overlap without pushing back, so the player can be set right into
        // the hit volume.
        box->set_isTrigger(true);
        w.AddComponent<Rigidbody>()->set_isKinematic(true);
        auto* controller = w.AddComponent<CharacterNavigationController>();
        controller->MovementSpeed = speed;
        controller->StartingSpeed = speed / 2;
        controller->RotationSpeed = 720;
        controller->StopDistance = 0.3f;
        controller->StopToMaxSpeedAccelaerationDelay = 10;
        w.AddComponent<WayPointNavigator>();
        w.AddComponent<CharacterHitDetector>();
        w.AddComponent<Animator>();
        auto* health = w.AddComponent<CivilianHealth>();
        // Three points let a test take 2, see the walker live on with 1, and then take exactly the
        // rest.
        health->Health = 3;
        health->DeathDoll = Hidden(w, "DeathDoll");
        GameObject* double_ = Hidden(w, "BodyDouble");
        GameObject* torso = GameObject::Create("Torso", double_->transform());
        torso->transform()->set_localPosition({0, 1, 0});
        torso->AddComponent<BoxCollider>()->set_size({0.5f, 0.7f, 0.3f});
        auto* torsoBody = torso->AddComponent<Rigidbody>();
        // The force test divides by this mass to get its expected speed. Gravity is off so that
        // the push alone sets the part moving.
        torsoBody->set_mass(100);
        torsoBody->set_useGravity(false);
        health->BodyDouble = double_;
        GameObject* look = GameObject::Create("Look", w.transform());
        health->CharacterRenderer.emplace_back(look->AddComponent<Renderer>());
        w.AddComponent<Resetter>();
        auto* sphere = w.AddComponent<SphereCollider>();
        sphere->set_radius(10);
        sphere->set_isTrigger(true);
        // Off while the figure walks its lane. A hostile walker that is hit swaps the box for this
        // sphere, and a reset swaps them back.
        sphere->set_enabled(false);
        GameObject* crossHair = Hidden(w, "CrossHair");
        if (hostile) {
            // The agent and the enemy kit start disabled, so the lane controller alone moves the
            // walker until a hit hands it over to them.
            w.AddComponent<NavMeshAgent>()->set_enabled(false);
            auto* enemy = w.AddComponent<EnemyAI>();
            enemy->Gun = Hidden(w, "Gun");
            enemy->set_enabled(false);
        }
        GameObject* brainObject = GameObject::Create("Brain", w.transform());
        // The faces lie half a metre before and behind the brain at the same height, so the one
        // nearer to the player tells which side the player is on.
        for (auto [name, z] : {std::pair{"Front", 0.5f}, std::pair{"Back", -0.5f}})
            GameObject::Create(name, brainObject->transform())->transform()->set_localPosition({0, 1, z});
        auto* brain = brainObject->AddComponent<HumanAI>();
        brain->StoppingDistance = kNear;
        brain->FrontFace = brainObject->transform()->Find("Front");
        brain->BackFace = brainObject->transform()->Find("Back");
        brain->HostileBehaviour = hostile;
        brain->CrossHair = crossHair;
    }
    static Prefab WalkerTemplate(bool hostile = false, float speed = 1.5f) {
        // Captures by value, because the template is used after this call has returned, by the
        // spawner also for later walkers.
        return Prefab(hostile ? "HostileWalker" : "Walker", [=](GameObject& w) { BuildWalker(w, hostile, speed); });
    }

    // A walker placed by hand, walking along +x on a loop of lane points.
    WalkerParts WalkerAt(Vector3 at, bool hostile = false, float speed = 1.5f) {
        // For a walker at the origin the loop is (40, 0, 0), (40, 0, 40), (-10, 0, 40), (-10, 0,
        // 0). It starts between the last point and the first, so ahead of it is lane[0] and, when
        // it turns round, its goal is lane[3], ten metres behind.
        lane = Lane({at + Vector3(40, 0, 0), at + Vector3(40, 0, 40), at + Vector3(-10, 0, 40), at + Vector3(-10, 0, 0)}, true);
        GameObject* w = Instantiate(WalkerTemplate(hostile, speed), at, Quaternion::LookRotation({1, 0, 0}));
        WalkerParts parts = WalkerParts::Of(w);
        // No spawner made this walker, so its first way point has to be given by hand.
        parts.navigator->CurrentWayPoint = lane[0];
        return parts;
    }

    // The only walker of a spawner, which brings it back one second after it is lost.
    WalkerParts SpawnedWalker(bool hostile = false) {
        GameObject* root = Create("Spawner");
        Lane({{0, 0, 0}, {0, 0, 40}, {40, 0, 40}}, true, root->transform());
        spawner = root->AddComponent<LifeSpawner>();
        spawner->NumberToSpawn = 1;
        spawner->SpawnTime = 1;
        spawner->Traffic = {WalkerTemplate(hostile)};
        // The spawner needs to have run before the walker can be looked up. The search goes by tag
        // over the whole scene, so a second walker there would make the result ambiguous.
        Step(2);
        return WalkerParts::Of(GameObject::FindWithTag("NPC"));
    }

    // Steps frames until the walker's hit volume has taken a hit (from its trigger callback).
    void HitBy(const WalkerParts& w, Vector3 offset) {
        PlayerAt(w.at() + offset);
        // The callback comes with a physics step, which need not fall into the first frame. Ten
        // frames is the limit, so a hit that does not come fails instead of hanging the test.
        for (int i = 0; i < 10 && !w.detector->Once; ++i) Step();
        // A fatal assertion needs a void function and leaves just this helper, so the calling test
        // runs on after a failure here.
        ASSERT_TRUE(w.detector->Once);
    }

    std::vector<WayPoint*> lane;
    LifeSpawner* spawner = nullptr;
};

TEST_F(PedestrianTest, ThePlayerNearHoldsAWalkerForNineFramesAndTurnsItRoundOnTheTenth) {
    WalkerParts w = WalkerAt({0, 0, 0});
    Step(3);
    ASSERT_FALSE(w.brain->Stop);
    // The distance is the root of 36 + 9, about 6.7, which is under the 8 of kNear. The player's
    // half width of 1 and the walker's 0.4 need 1.4 to overlap, so no hit comes in between.
    PlayerAt(w.at() + Vector3(6, 0, 3));  // near, outside its hit volume
    for (int frame = 1; frame <= 9; ++frame) {
        Step();
        EXPECT_TRUE(w.brain->Stop) << frame;
        EXPECT_FALSE(w.brain->Turn) << frame;
        EXPECT_EQ(w.brain->FrameTimeToChangeDirection, frame);
    }
    EXPECT_TRUE(w.controller->HurdleAhead);
    EXPECT_TRUE(w.brain->Waiting);
    EXPECT_TRUE(w.anim->GetTrigger("Idle"));
    EXPECT_FALSE(w.anim->GetTrigger("Walk"));
    const Vector3 held = w.at();
    Step();
    EXPECT_TRUE(w.brain->Turn);
    EXPECT_EQ(w.navigator->Direction, 1);
    // Direction 1 runs the loop backwards, and the point before the first is the last.
    EXPECT_EQ(w.navigator->CurrentWayPoint.get(), lane[3]);
    EXPECT_EQ(w.at(), held) << "it stood all ten frames";
    // It walks away for ten frames whatever the player does, then may be held again.
    for (int frame = 1; frame <= 10; ++frame) {
        Step();
        EXPECT_FALSE(w.brain->Stop) << frame;
        // Turn is still set in frames 1 to 9 and drops in the tenth, while Stop stays false
        // throughout although the player is still in range.
        EXPECT_EQ(w.brain->Turn, frame < 10) << frame;
    }
    EXPECT_FALSE(w.controller->HurdleAhead);
    EXPECT_TRUE(w.anim->GetTrigger("Walk"));
    EXPECT_EQ(w.controller->Destination, lane[3]->transform()->position()) << "back the way it came";
    EXPECT_NE(w.at(), held);
    Step();
    EXPECT_TRUE(w.brain->Stop);
    // Held the other way, it turns back to its next point.
    Step(9);
    // The step that held it again was the first of the ten frames, so nine more reach the turn.
    EXPECT_EQ(w.navigator->Direction, 0);
    EXPECT_EQ(w.navigator->CurrentWayPoint.get(), lane[0]);
}

TEST_F(PedestrianTest, ThePlayerExactlyAtTheStoppingDistanceDoesNotHoldAWalker) {
    for (auto [distance, held] : {std::pair{kNear, false}, std::pair{kNear - 0.001f, true}}) {
        // Speed 0 keeps the walker where the distance was measured. The comparison is strict: at 8
        // it is free, at 7.999 it is held.
        WalkerParts w = WalkerAt({100, 0, 100}, false, 0);
        PlayerAt(w.brain->transform()->position() + Vector3(0, 0, distance));
        Step();
        EXPECT_EQ(w.brain->Stop, held) << distance;
        Object::Destroy(w.root);
        // Sent away before the next walker is put on the same spot, which would otherwise start
        // within reach of the player.
        PlayerAt({1000, 0, 1000});
        Step();
    }
}

TEST_F(PedestrianTest, AWalkerFallsAwayFromThePlayerForOneHundredTwentyFramesAndASecondContactDoesNotRestartIt) {
    struct Case {
        float side;  // where the player comes from along the walker's facing
        const char* fall;
        const char* line;
    };
    for (Case c : {Case{-1.2f, "FallFront", "ANIMATION CALLED"}, Case{1.2f, "FallBack", "ANIMATION B CALLED"}}) {
        // The two cases lie 240 metres apart, at z 180 and z 420.
        WalkerParts w = WalkerAt({300, 0, 300 + c.side * 100});
        Step(2);
        engine().log().ClearCaptured();
        // The walker faces +x, so -1.2 is a blow from behind that throws it on its front, and 1.2
        // is one from ahead that throws it on its back. Both are within the 1.4 at which the boxes
        // overlap.
        HitBy(w, Vector3(c.side, 0, 0));
        EXPECT_TRUE(w.brain->Hit);
        EXPECT_TRUE(w.anim->GetTrigger(c.fall)) << c.fall;
        EXPECT_TRUE(Logged(c.line)) << c.line;
        // Neither message contains the other, so this also holds if the search matches part of a
        // logged text.
        EXPECT_FALSE(Logged(c.side < 0 ? "ANIMATION B CALLED" : "ANIMATION CALLED"));
        EXPECT_TRUE(w.anim->GetTrigger("Walk")) << "not held when it was hit";
        // Starts at 1 because the frame in which HitBy saw the hit is already one of those it lies
        // there.
        int frames = 1;
        for (; frames < 200 && w.brain->Hit; ++frames) {
            if (frames == 60) PlayerAt(w.at() + Vector3(0, 0, 30));   // off it...
            // A fresh contact in the middle of the fall. If it restarted the count, the walker
            // would get up near frame 190, still below the limit of 200, and the comparison after
            // the loop would show it.
            if (frames == 70) PlayerAt(w.at() + Vector3(c.side, 0, 0));  // ...and into it again
            // Gone before the walker gets up, which would otherwise be held or hit again at once.
            if (frames == 110) PlayerAt({1000, 0, 1000});
            Step();
        }
        EXPECT_EQ(frames, CharacterHitDetector::kHitFrames) << c.fall;
        EXPECT_FALSE(w.detector->Once);
        EXPECT_TRUE(w.anim->GetTrigger("Walk"));
        // Up again it walks on.
        const Vector3 up = w.at();
        Step(10);
        // Ten frames of 1/60 s at 1.5 m/s make 0.25 m, so 0.1 leaves room for a slower start.
        EXPECT_GT(Vector3::Distance(w.at(), up), 0.1f);
        Object::Destroy(w.root);
        Step();
    }
}

TEST_F(PedestrianTest, AHostileWalkerHitTurnsIntoAnEnemyAndAfterItsResetWalksUnarmedAndFallsAtTheNextHit) {
    WalkerParts w = SpawnedWalker(true);
    Step(10);
    HitBy(w, Vector3(-1.2f, 0, 0));
    EXPECT_TRUE(w.anim->GetTrigger("AggressiveMode"));
    EXPECT_FALSE(w.anim->GetTrigger("FallFront"));
    EXPECT_FALSE(w.anim->GetTrigger("FallBack"));
    EXPECT_TRUE(w.brain->IsNowHostile);
    EXPECT_TRUE(w.brain->OnVengence);
    EXPECT_TRUE(w.Child("Gun")->activeSelf());
    EXPECT_TRUE(w.Child("CrossHair")->activeSelf());
    EXPECT_TRUE(w.enemy->enabled());
    EXPECT_TRUE(w.root->GetComponent<NavMeshAgent>()->enabled());
    EXPECT_TRUE(w.sphere->enabled());
    // From here on the lane parts must be off and the enemy parts on. If both sets were running,
    // the lane controller and the agent would move the same figure.
    EXPECT_FALSE(w.box->enabled());
    EXPECT_FALSE(w.controller->enabled());
    EXPECT_FALSE(w.navigator->enabled());
    EXPECT_FALSE(w.detector->enabled());
    EXPECT_FALSE(w.brain->gameObject()->activeSelf());

    // Killed, it drops its gun; its spawner brings it back a second later.
    w.health->DealDamage(3);
    EXPECT_FALSE(w.Child("Gun")->activeSelf());
    EXPECT_FALSE(w.Child("CrossHair")->activeSelf());
    EXPECT_FALSE(w.enemy->enabled());
    EXPECT_EQ(spawner->TrafficLoss, 1);
    // Away before the walker returns, so that nothing holds or hits it in its first frames.
    PlayerAt({1000, 0, 1000});
    // Just past the spawner's SpawnTime of one second. The checks below go on using the same
    // pointers, because the spawner revives the same object instead of making another.
    Advance(1.1);
    ASSERT_FALSE(w.health->IsDead);
    EXPECT_EQ(spawner->TrafficLoss, 0);
    // The template made it hostile, and the reset takes that away. This is why the next hit makes
    // it fall and leaves the gun hidden.
    EXPECT_FALSE(w.brain->HostileBehaviour);
    EXPECT_FALSE(w.brain->OnVengence);
    EXPECT_FALSE(w.brain->IsNowHostile);
    EXPECT_TRUE(w.brain->isActiveAndEnabled());
    EXPECT_TRUE(w.box->enabled());
    EXPECT_FALSE(w.sphere->enabled());
    EXPECT_FALSE(w.enemy->enabled());
    EXPECT_TRUE(w.controller->enabled());
    EXPECT_TRUE(w.navigator->enabled());
    EXPECT_TRUE(w.detector->enabled());
    const Vector3 before = w.at();
    Step(10);
    EXPECT_GT(Vector3::Distance(w.at(), before), 0.1f) << "it walks";

    HitBy(w, Vector3(0, 0, -1.2f));
    // The blow comes from a fixed world direction whatever way the walker is facing by now, so
    // either fall is right.
    EXPECT_TRUE(w.anim->GetTrigger("FallFront") || w.anim->GetTrigger("FallBack"));
    EXPECT_FALSE(w.brain->OnVengence);
    EXPECT_TRUE(w.controller->enabled());
    EXPECT_FALSE(w.Child("Gun")->activeSelf());
}

TEST_F(PedestrianTest, ADeadWalkerShowsItsDollReportsOnceAndIgnoresThePlayer) {
    WalkerParts w = SpawnedWalker();
    Step(5);
    w.health->DealDamage(2);
    EXPECT_FALSE(w.health->IsDead);
    w.health->DealDamage(1);  // exactly what was left
    ASSERT_TRUE(w.health->IsDead);
    EXPECT_TRUE(w.Child("DeathDoll")->activeSelf());
    EXPECT_FALSE(w.Child("BodyDouble")->activeSelf());
    EXPECT_FALSE(w.health->CharacterRenderer[0]->enabled());
    // The list type is spelled out because the pointers have different types and need a common
    // base to be looped over.
    for (Component* c : std::initializer_list<Component*>{w.controller, w.detector, w.anim, w.navigator})
        EXPECT_FALSE(c->enabled());
    // Two more deaths, one called directly and one through damage, must leave the loss count at 1.
    w.health->Die();
    w.health->DealDamage(5);
    EXPECT_EQ(spawner->TrafficLoss, 1);
    // Two metres is well inside the stopping distance of 8, so a living walker would be held here.
    PlayerAt(w.brain->transform()->position() + Vector3(0, 0, 2));
    Step(3);
    EXPECT_FALSE(w.brain->Stop);
    w.brain->ToggleHit(true);
    EXPECT_FALSE(w.brain->Hit);
}

TEST_F(PedestrianTest, DeathByForcePushesTheBodyDoublesFirstPartWithTheFixedForceWhateverTheMagnitude) {
    // The magnitudes 0 and 1,000,000 put the walkers at x 500 and x 600, and both must give the
    // same speed.
    for (float magnitude : {0.0f, 1e6f}) {
        // Placed by hand: no spawner to report to, which is said, and it dies all the same.
        WalkerParts w = WalkerAt({500 + magnitude / 1e4f, 0, 500});
        auto* record = Record(w.root);
        // Kills from inside the trigger callback, in the middle of the physics step. The callback
        // refers to w and magnitude, so the walker is destroyed before this pass of the loop ends.
        record->onTriggerEnter = [&](Collider& other) {
            if (other.CompareTag("Player")) w.health->DieFromExternalForce({0, 0, 1}, magnitude);
        };
        Step(2);
        engine().log().ClearCaptured();
        PlayerAt(w.at() + Vector3(-1.2f, 0, 0));
        for (int i = 0; i < 10 && !w.health->IsDead; ++i) Step();
        ASSERT_TRUE(w.health->IsDead);
        EXPECT_TRUE(LoggedError(w.root->HierarchyPath() + ": no spawner"));
        EXPECT_TRUE(w.Child("BodyDouble")->activeSelf());
        // The two deaths show different figures: plain damage shows the doll, an outside force the
        // body double with its physical parts.
        EXPECT_FALSE(w.Child("DeathDoll")->activeSelf());
        auto* torso = w.Child("BodyDouble")->transform()->GetChild(0)->gameObject()->GetComponent<Rigidbody>();
        StepPhysics(1);
        // Force times time over mass, for one physics step of 0.02 s and the torso's mass of 100.
        // That is why exactly one step is taken before the speed is read.
        const float expected = CivilianHealth::kExternalForce * 0.02f / 100;
        EXPECT_NEAR(torso->velocity().z, expected, expected * 0.02f) << magnitude;
        EXPECT_NEAR(torso->velocity().x, 0, 0.01f);
        Object::Destroy(w.root);
        PlayerAt({1000, 0, 1000});
        Step();
    }
}

TEST_F(PedestrianTest, ARagdollPartSnapsBackUnderItsParentWhenHidden) {
    GameObject* doll = At("Doll", {3, 0, 3});
    GameObject* part = Create("Part", doll->transform());
    part->AddComponent<RagDollResetter>();
    part->transform()->set_localPosition({1, 2, 3});
    part->transform()->set_localRotation(Quaternion::Euler(40, 10, 0));
    part->SetActive(false);
    // The pose is zeroed rather than put back to what it was, and in local terms, so the part ends
    // up at the doll's own place, (3, 0, 3).
    EXPECT_EQ(part->transform()->localPosition(), Vector3::zero());
    EXPECT_EQ(part->transform()->localRotation(), Quaternion::identity());
    // Hidden with its parent too.
    part->SetActive(true);
    part->transform()->set_localPosition({0, 5, 0});
    doll->SetActive(false);
    EXPECT_EQ(part->transform()->localPosition(), Vector3::zero());
}

// A navigation-mesh walker standing on the ground beside the lane follower that
// sends it on, with its figure and a ragdoll of the same parts beside it.
class CivilianTest : public PedestrianTest {
protected:
    static constexpr float kWake = 0.5f;

    // The figure has six parts, so any other number of ragdoll parts gives a mismatch. The ragdoll
    // is not a child of the civilian: it is made at the world's origin and waits there hidden.
    CivilianAI* Civilian(Vector3 at, int ragdollParts = 6) {
        GameObject* root = At("Civilian", at);
        auto* body = Body(root, 70, true);
        body->set_constraints(RigidbodyConstraints::FreezeAll);
        auto* capsule = root->AddComponent<CapsuleCollider>();
        capsule->set_radius(0.35f);
        capsule->set_height(1.8f);
        capsule->set_center({0, 0.9f, 0});
        auto* sphere = root->AddComponent<SphereCollider>();
        // Two volumes with two effects: the player within this wide trigger makes the civilian
        // stand, while touching the narrow capsule throws it.
        sphere->set_radius(4);
        sphere->set_isTrigger(true);
        root->AddComponent<NavMeshAgent>();
        GameObject* model = Create("Model", root->transform());
        for (int i = 0; i < 6; ++i)
            Create("Part" + std::to_string(i), model->transform())->transform()->set_localPosition({0, 0.3f * i, 0});
        GameObject* ragdoll = At("Ragdoll", {0, 0, 0});
        for (int i = 0; i < ragdollParts; ++i) {
            GameObject* part = Create("Bone" + std::to_string(i), ragdoll->transform());
            part->AddComponent<BoxCollider>()->set_size({0.3f, 0.3f, 0.3f});
            Body(part, 5);
        }
        ragdoll->SetActive(false);
        auto* civilian = root->AddComponent<CivilianAI>();
        civilian->CharacterModel = model;
        civilian->RagDoll = ragdoll;
        civilian->AnimationController = root->AddComponent<Animator>();
        civilian->StopDistance = 0.5f;
        civilian->WakeUpTime = kWake;
        return civilian;
    }
};

TEST_F(CivilianTest, ACivilianThrownByThePlayersBodyGetsUpOnlyAfterTheTouchEndedAndWakeUpTimePassed) {
    CivilianAI* c = Civilian({50, 0, 50});
    Step(3);
    // The player's near face is one metre from the civilian's axis, inside the sphere of 4 but
    // clear of the capsule's 0.35.
    PlayerAt({50, 1, 52});  // in its volume: it stands
    Step(2);
    EXPECT_TRUE(c->HurdleAhead);
    EXPECT_TRUE(c->AnimationController->GetTrigger("Idle"));
    // The face is now 1.2 - 1 = 0.2 from the axis, so it overlaps the capsule.
    PlayerAt({51.2f, 1, 50});  // against its body
    for (int i = 0; i < 10 && !c->Hit; ++i) Step();
    ASSERT_TRUE(c->Hit);
    EXPECT_TRUE(Logged("COLLISION DETECTED"));
    EXPECT_TRUE(c->RagDoll->activeSelf());
    EXPECT_FALSE(c->CharacterModel->activeSelf());
    EXPECT_FALSE(c->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_FALSE(c->GetComponent<SphereCollider>()->enabled());
    EXPECT_FALSE(c->AIAgent->enabled());
    // Touched for twice its wake-up time, it lies there.
    Advance(2 * kWake);
    EXPECT_TRUE(c->StillCollision) << "the ground's touch in the same step does not hide the player's";
    EXPECT_TRUE(c->Hit);
    PlayerAt({1000, 0, 1000});
    while (c->StillCollision) Step();
    const double released = engine().time().time;
    // Steps on just while the next frame would still end before the wake-up time, so each check
    // inside falls before it. The small margin absorbs rounding in the summed frame times, and the
    // two steps after the loop carry the clock past the moment.
    while (engine().time().time + 1.0 / 60 < released + kWake - 1e-6) {
        Step();
        ASSERT_TRUE(c->Hit) << engine().time().time - released;
    }
    Step(2);
    EXPECT_FALSE(c->Hit);
    EXPECT_FALSE(c->RagDoll->activeSelf());
    EXPECT_TRUE(c->CharacterModel->activeSelf());
    EXPECT_TRUE(c->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(c->GetComponent<SphereCollider>()->enabled());
    EXPECT_TRUE(c->AIAgent->enabled());
    EXPECT_FALSE(c->HurdleAhead) << "the player left while it lay there";
}

TEST_F(CivilianTest, ARagdollOfOtherPartsIsNotPosedButTheCivilianStillTurnsIntoIt) {
    // Stands over 40 metres from the other one and is not touched, so its ragdoll is still unposed
    // when the copy is called directly below.
    CivilianAI* matching = Civilian({80, 0, 50});
    CivilianAI* c = Civilian({50, 0, 80}, 5);
    Step(3);
    PlayerAt({51.2f, 1, 80});
    for (int i = 0; i < 10 && !c->Hit; ++i) Step();
    ASSERT_TRUE(c->Hit);
    EXPECT_TRUE(Logged("-RAGDOLL AND CHARACTER BONES NUMBER MISMATCH-"));
    EXPECT_TRUE(c->RagDoll->activeSelf());
    EXPECT_FALSE(c->CharacterModel->activeSelf());
    // The last of the five bones is still where it was made. Copying as far as the parts go would
    // have put it at (50, 1.2, 80), the place of the figure's fifth part.
    EXPECT_EQ(c->RagDoll->transform()->GetChild(4)->position(), Vector3::zero());
    // Matching parts take the figure's pose, child by child.
    matching->CopyTransformData(matching->CharacterModel->transform(), matching->RagDoll->transform(), {});
    // World positions are compared, since the figure and the ragdoll hang under different roots.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(matching->RagDoll->transform()->GetChild(i)->position(),
                  matching->CharacterModel->transform()->GetChild(i)->position());
}

}  // namespace
}  // namespace fh::test
