#include <gtest/gtest.h>

#include "level/GameManager.h"
#include "platform/core/Time.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/PhysicsFixture.h"
#include "world/TreePhysics.h"

namespace fh::test {
namespace {

// A tree standing on flat ground where the player's vehicles come by: a dynamic
// trunk with a crown drawn on a child, and the player far off at first.
class TreeTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Ground();
        player = At("Player", {0, 0, 50});
        game = Create("GameManager")->AddComponent<GameManager>();
        game->ActivePlayer = player;
        GameObject* roadside = Create("Roadside");
        treeObject = Create("Tree", roadside->transform());
        box = treeObject->AddComponent<BoxCollider>();
        box->set_size({0.6f, 5, 0.6f});
        box->set_center({0, 2.5f, 0});
        body = Body(treeObject, 200);
        trunk = treeObject->AddComponent<Renderer>();
        crown = Create("Crown", treeObject->transform())->AddComponent<Renderer>();
        tree = treeObject->AddComponent<TreePhysics>();
        recorder = Record(treeObject);
        Step();
    }
    // A truck-sized block tagged like the player's vehicles, driving into the tree at `speed` along +x.
    Rigidbody* Ram(std::string name, Vector3 at, Vector3 velocity) {
        GameObject* go = At(std::move(name), at);
        go->set_tag("Player");
        AddBox(go, {2, 1.5f, 2});
        Rigidbody* rb = Body(go, 2000);
        rb->set_velocity(velocity);
        return rb;
    }
    // Physics steps until `done`, at most `limit`; false if it never came.
    bool StepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            StepPhysics(1);
        }
        return done();
    }
    bool HitBy(std::string_view name) const {
        for (const auto& e : recorder->log)
            if (e.what == "CollisionEnter" && e.other == name) return true;
        return false;
    }
    bool Shown() const { return box->enabled() && trunk->enabled() && crown->enabled(); }
    float Tilt() const { return Quaternion::Angle(treeObject->transform()->rotation(), Quaternion::identity()); }
    // Knocks the tree over and waits until it has vanished; the ram is gone afterwards.
    void KnockDown() {
        Rigidbody* ram = Ram("Truck", {-3, 1.2f, 0}, {12, 0, 0});
        ASSERT_TRUE(StepUntil([&] { return tree->Hit; }, 300));
        Object::Destroy(ram->gameObject());
        Step();
    }

    GameObject* player = nullptr;
    GameManager* game = nullptr;
    GameObject* treeObject = nullptr;
    BoxCollider* box = nullptr;
    Rigidbody* body = nullptr;
    Renderer* trunk = nullptr;
    Renderer* crown = nullptr;
    TreePhysics* tree = nullptr;
    Recorder* recorder = nullptr;
};

TEST_F(TreeTest, ItStandsAsleepWhereItWasPlacedUntilThePlayerHitsIt) {
    StepPhysics(50);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_EQ(tree->OriginalPosition, Vector3::zero());
    EXPECT_LT(Tilt(), 0.01f);
    EXPECT_FALSE(tree->Once);
    // Something that is not the player leaves it be, however hard it hits.
    GameObject* cart = Ram("Cart", {-3, 1.2f, 0}, {12, 0, 0})->gameObject();
    cart->set_tag("Untagged");
    ASSERT_TRUE(StepUntil([&] { return recorder->Count("CollisionEnter") > 0; }, 50));
    StepPhysics(200);
    EXPECT_FALSE(tree->Once);
    EXPECT_TRUE(Shown());
}

TEST_F(TreeTest, HitTwiceItTopplesAndVanishesOnceThreeSecondsAfterTheFirstHit) {
    Ram("Truck", {-3, 1.2f, 0}, {12, 0, 0});
    ASSERT_TRUE(StepUntil([&] { return tree->Once; }, 50));
    const float firstHit = Time::time();
    StepPhysics(50);
    EXPECT_GT(Tilt(), 20.0f) << "the physics topples it";
    // A second vehicle lands on the fallen tree a second after the first hit.
    Ram("Truck2", body->worldCenterOfMass() + Vector3{0, 2.5f, 0}, Vector3::zero());
    ASSERT_TRUE(StepUntil([&] { return HitBy("Truck2"); }, 100));
    const float secondHit = Time::time();
    ASSERT_LT(secondHit - firstHit, 2.5f);
    ASSERT_TRUE(StepUntil([&] { return tree->Hit; }, 200));
    EXPECT_NEAR(Time::time() - firstHit, TreePhysics::kHiddenAfter, 0.021f);
    EXPECT_FALSE(Shown());

    // Gone from sight, the rams cleared away: the player drives off and it stands again at once.
    for (const char* name : {"Truck", "Truck2"}) Object::Destroy(GameObject::Find(name));
    player->transform()->set_position({500, 0, 0});
    StepPhysics(2);
    ASSERT_FALSE(tree->Hit);
    // A second disappearance would come three seconds after the second hit.
    StepPhysics(static_cast<int>((secondHit + TreePhysics::kHiddenAfter + 0.5f - Time::time()) / 0.02f));
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(tree->Once);
}

TEST_F(TreeTest, AHiddenTreeStandsAgainOnlyWhenThePlayerIsFartherThanCullDistanceFromWhereItStood) {
    KnockDown();
    ASSERT_FALSE(Shown());
    const Vector3 stood = tree->OriginalPosition;
    player->transform()->set_position(stood + Vector3{99, 0, 0});  // exactly CullDistance
    StepPhysics(20);
    EXPECT_TRUE(tree->Hit);
    EXPECT_FALSE(body->IsSleeping()) << "woken every frame while hidden";
    player->transform()->set_position(stood + Vector3{0, 0, 99.01f});
    StepPhysics(1);
    EXPECT_FALSE(tree->Hit);
    EXPECT_FALSE(tree->Once);
    EXPECT_TRUE(Shown());
    // Back where it stood, upright and asleep, and it stays so.
    StepPhysics(50);
    EXPECT_LT(Vector3::Distance(treeObject->transform()->position(), stood), 1e-3f);
    EXPECT_LT(Tilt(), 0.05f);
    EXPECT_TRUE(body->IsSleeping());
    // And it can be knocked down again.
    player->transform()->set_position({0, 0, 50});
    KnockDown();
    EXPECT_FALSE(Shown());
}

TEST_F(TreeTest, ATreeWithoutItsBodyOrColliderIsNamedAndTheRestStillWorks) {
    GameObject* bare = Create("BareTree", GameObject::Find("Roadside")->transform());
    bare->AddComponent<Renderer>();
    auto* t = bare->AddComponent<TreePhysics>();
    Step();
    EXPECT_TRUE(LoggedError("Roadside/BareTree: the tree has no Rigidbody"));
    EXPECT_TRUE(LoggedError("Roadside/BareTree: the tree has no BoxCollider"));
    t->Once = true;
    ASSERT_TRUE(t->Call("InactiveTree"));
    player->transform()->set_position({200, 0, 0});
    Step();
    EXPECT_FALSE(t->Hit);
    EXPECT_TRUE(bare->GetComponent<Renderer>()->enabled());
}

}  // namespace
}  // namespace fh::test
