#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TrafficFixture.h"

namespace fh::test {
namespace {

// A spawner with its lane points as children, on a loop, and an empty object
// that holds the copies.
class SpawnerTest : public TrafficTest {
protected:
    LifeSpawner* MakeSpawner(int children, int copies, std::vector<Prefab> templates = {CarTemplate()}) {
        GameObject* root = Create("Spawner");
        std::vector<Vector3> points;
        for (int i = 0; i < children; ++i) points.push_back({20.0f * i, 0, 0});
        lane = Lane(points, true, root->transform());
        holder = Create("Traffic");
        auto* spawner = root->AddComponent<LifeSpawner>();
        spawner->NumberToSpawn = copies;
        spawner->Traffic = std::move(templates);
        spawner->SpawnerObject = holder;
        return spawner;
    }
    std::vector<GameObject*> Copies() const {
        std::vector<GameObject*> out;
        for (Transform* t : holder->transform()->children()) out.push_back(t->gameObject());
        return out;
    }
    void Kill(GameObject* copy) { copy->GetComponent<TrafficCarHealth>()->DealDamage(100); }

    std::vector<WayPoint*> lane;
    GameObject* holder = nullptr;
};

TEST_F(SpawnerTest, CopiesAppearOnePerFrameOnDistinctLanePointsNeverTheLastChild) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine().random().Seed(seed);
        LifeSpawner* spawner = MakeSpawner(5, 3);
        // Start makes the first copy before the first frame; one more at the end of each frame.
        Step();
        EXPECT_EQ(Copies().size(), 2u) << seed;
        Step(3);
        std::vector<GameObject*> copies = Copies();
        ASSERT_EQ(copies.size(), 3u) << seed;
        // Each copy stood on the point drawn for it, in the order made.
        ASSERT_EQ(spawner->NumberList.size(), 3u);
        std::set<int> points(spawner->NumberList.begin(), spawner->NumberList.end());
        for (size_t i = 0; i < copies.size(); ++i) {
            const int point = spawner->NumberList[i];
            EXPECT_GE(point, 0);
            EXPECT_LT(point, 4) << "the fifth child is never drawn";
            EXPECT_LT(Vector3::Distance(copies[i]->transform()->position(), lane[point]->transform()->position()), 1.0f);
            ASSERT_NE(copies[i]->GetComponent<LifeParent>(), nullptr);
            EXPECT_EQ(copies[i]->GetComponent<LifeParent>()->Spawner(), spawner);
            EXPECT_TRUE(copies[i]->activeSelf());
        }
        EXPECT_EQ(points.size(), 3u) << seed;
        Object::Destroy(spawner->gameObject());
        Object::Destroy(holder);
        Step();
    }
}

TEST_F(SpawnerTest, AllLostBringsThemBackAfterTheWaitAtFreshPointsAsTheSameObjects) {
    LifeSpawner* spawner = MakeSpawner(7, 3);
    Step(4);
    std::vector<GameObject*> copies = Copies();
    ASSERT_EQ(copies.size(), 3u);
    Kill(copies[0]);
    Kill(copies[1]);
    Step(60 * 12);  // long after removal: two losses bring nothing back
    EXPECT_EQ(spawner->TrafficLoss, 2);
    EXPECT_FALSE(copies[0]->activeSelf());
    EXPECT_FALSE(spawner->IsInvoking("InvokeSpawner"));
    Kill(copies[2]);
    EXPECT_EQ(spawner->PoolContainerList.size(), 3u);
    EXPECT_TRUE(spawner->IsInvoking("InvokeSpawner"));
    // 9 s after the third loss the respawn starts, one copy per frame.
    const double lost = engine().time().time;
    while (engine().time().time + 1.0 / 60 < lost + 9.0 - 1e-6) Step();
    EXPECT_FALSE(Logged("DesintationREASSIGNED"));
    // As at the first spawn: one in the frame the wait ends, one more at the end of each frame.
    std::vector<int> shownByFrame;
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        shownByFrame.push_back(static_cast<int>(
            std::count_if(copies.begin(), copies.end(), [](GameObject* c) { return c->activeSelf(); })));
    }
    EXPECT_EQ(shownByFrame, (std::vector<int>{2, 3, 3}));
    const int shown = shownByFrame.back();
    EXPECT_GE(engine().time().time, lost + 9.0 - 1e-6);
    ASSERT_EQ(shown, 3);
    Step(2);
    EXPECT_EQ(Copies(), copies) << "the pool's own objects, no new ones";
    EXPECT_EQ(spawner->TrafficLoss, 0);
    EXPECT_TRUE(spawner->PoolContainerList.empty());
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DesintationREASSIGNED"), 3);
    std::set<int> points(spawner->NumberList.begin(), spawner->NumberList.end());
    EXPECT_EQ(points.size(), 3u);
    for (size_t i = 0; i < copies.size(); ++i) {
        EXPECT_FALSE(copies[i]->GetComponent<TrafficCarHealth>()->IsDead);
        EXPECT_LT(Vector3::Distance(copies[i]->transform()->position(),
                                    lane[spawner->NumberList[i]]->transform()->position()), 1.0f);
    }
    // They drive on from their fresh points.
    const Vector3 at = copies[0]->transform()->position();
    Step(30);
    EXPECT_GT(Vector3::Distance(copies[0]->transform()->position(), at), 1.0f);
}

TEST_F(SpawnerTest, ASpawnerAskedForMoreThanItsLanePointsMakesWhatFitsWarnsAndStillRespawns) {
    LifeSpawner* spawner = MakeSpawner(4, 4);
    spawner->gameObject()->set_name("CrowdedSpawner");
    spawner->SpawnTime = 1;
    Step(6);
    ASSERT_EQ(Copies().size(), 3u);
    bool warned = false;
    for (auto& r : engine().log().Captured())
        warned |= r.level == LogLevel::Warning && r.text.find("CrowdedSpawner") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_EQ(spawner->Copies(), 3);
    for (GameObject* copy : Copies()) Kill(copy);
    EXPECT_TRUE(spawner->IsInvoking("InvokeSpawner"));
    Advance(5);
    for (GameObject* copy : Copies()) EXPECT_TRUE(copy->activeSelf());
    // One lane point or none: nothing can be drawn, and nothing hangs.
    LifeSpawner* lone = MakeSpawner(1, 2);
    LifeSpawner* bare = MakeSpawner(0, 2);
    Step(3);
    EXPECT_EQ(lone->Copies(), 0);
    EXPECT_EQ(bare->Copies(), 0);
}

TEST_F(SpawnerTest, ATemplateWithoutWhatACarNeedsIsNamedAndItsCopyLeftOut) {
    Prefab bare("Shell", [](GameObject& go) { go.set_tag("TrafficCar"); });
    LifeSpawner* spawner = MakeSpawner(6, 3, {bare});
    Step(5);
    EXPECT_TRUE(Copies().empty());
    EXPECT_TRUE(LoggedError("\"Shell\" lacks WayPointNavigator CharacterNavigationController Resetter"));
    EXPECT_EQ(spawner->Copies(), 0);
    EXPECT_EQ(GameObject::Find("Shell(Clone)"), nullptr);
    LifeSpawner* empty = MakeSpawner(6, 2, {});
    empty->gameObject()->set_name("EmptySpawner");
    Step(2);
    EXPECT_TRUE(LoggedError("EmptySpawner"));
}

// A copy lost again while the respawn runs joins the same respawn; with every
// lane point taken it starts on the points again instead of drawing for ever.
TEST_F(SpawnerTest, ACopyLostAgainDuringTheRespawnComesBackInTheSameRespawn) {
    LifeSpawner* spawner = MakeSpawner(3, 2);
    spawner->SpawnTime = 0.5f;
    Step(3);
    std::vector<GameObject*> copies = Copies();
    ASSERT_EQ(copies.size(), 2u);
    for (GameObject* copy : copies) copy->GetComponent<TrafficCarBehavior>()->DeactivateCar();
    EXPECT_EQ(spawner->TrafficLoss, 2);
    while (!copies[0]->activeSelf() && !copies[1]->activeSelf()) Step();
    GameObject* first = copies[0]->activeSelf() ? copies[0] : copies[1];
    first->GetComponent<TrafficCarBehavior>()->DeactivateCar();
    EXPECT_EQ(spawner->PoolContainerList.size(), 3u);
    Step(4);
    EXPECT_TRUE(copies[0]->activeSelf());
    EXPECT_TRUE(copies[1]->activeSelf());
    EXPECT_TRUE(spawner->PoolContainerList.empty());
    Advance(1);  // the extra respawn it scheduled finds the pool empty
    EXPECT_EQ(spawner->TrafficLoss, 0);
    EXPECT_TRUE(copies[0]->activeSelf() && copies[1]->activeSelf());
}

}  // namespace
}  // namespace fh::test
