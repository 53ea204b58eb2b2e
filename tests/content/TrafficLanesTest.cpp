// The traffic of the level's world: lanes of lane points along every road,
// joined at the junctions, and the spawners that fill them with cars.
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "world/LifeSpawner.h"
#include "world/TrafficCarHealth.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh::test {
namespace {

class TrafficLanesTest : public WorldFixture {
protected:
    std::vector<WayPoint*> LanePoints() const {
        return GameObject::Find("Traffic")->GetComponentsInChildren<WayPoint>();
    }
};

TEST_F(TrafficLanesTest, EveryLanePointLeadsOnSoACarNeverMeetsTheEndOfItsLane) {
    LoadLevel();
    const std::vector<WayPoint*> points = LanePoints();
    ASSERT_GT(points.size(), 100u);
    std::set<const WayPoint*> all(points.begin(), points.end());
    for (const WayPoint* p : points) {
        ASSERT_TRUE(p->NextWayPoint) << p->HierarchyPath();
        EXPECT_TRUE(all.count(p->NextWayPoint.get())) << p->HierarchyPath();
        // The next point is close: a car never cuts across a block to reach it.
        EXPECT_LT(Vector3::Distance(p->transform()->position(), p->NextWayPoint->transform()->position()), 25.0f)
            << p->HierarchyPath();
        // A branching point's last branch, never taken, is the lane ahead.
        if (!p->Branches.empty()) EXPECT_EQ(p->Branches.back().get(), p->NextWayPoint.get()) << p->HierarchyPath();
    }
    // From any point a car can reach every other one: the lanes form one network.
    std::set<const WayPoint*> reached;
    std::vector<const WayPoint*> open{points.front()};
    while (!open.empty()) {
        const WayPoint* p = open.back();
        open.pop_back();
        if (!reached.insert(p).second) continue;
        open.push_back(p->NextWayPoint.get());
        for (size_t b = 0; b + 1 < p->Branches.size(); ++b) open.push_back(p->Branches[b].get());
    }
    EXPECT_EQ(reached.size(), all.size());
    // Roads that end nowhere carry none: no car turns in the farm's gate or at a country place.
    content::level::Anchor gate;
    ASSERT_TRUE(world.Find("farm_gate", gate));
    for (const WayPoint* p : points)
        EXPECT_GT(Vector3::Distance(p->transform()->position(), gate.position), 100.0f) << p->HierarchyPath();
}

TEST_F(TrafficLanesTest, TheSpawnersFillTheRoadsWithCarsThatDriveTheirLanes) {
    LoadLevel();
    int asked = 0;
    for (LifeSpawner* s : GameObject::Find("Traffic")->GetComponentsInChildren<LifeSpawner>()) {
        EXPECT_LE(s->NumberToSpawn, s->DrawableLanePoints()) << s->HierarchyPath();
        EXPECT_GE(s->NumberToSpawn, 1) << s->HierarchyPath();
        asked += s->NumberToSpawn;
    }
    EXPECT_GE(asked, 200) << "traffic cars across the map";
    Advance(10);
    GameObject* holder = GameObject::Find("Traffic/TrafficCars");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->transform()->childCount(), asked);
    for (Transform* car : holder->transform()->children()) {
        const WayPoint* heading = car->gameObject()->GetComponent<WayPointNavigator>()->CurrentWayPoint.get();
        ASSERT_NE(heading, nullptr) << car->gameObject()->HierarchyPath();
        // On its way between the point it left and the one it drives to.
        EXPECT_LT(Vector3::Distance(car->position(), heading->transform()->position()), 30.0f)
            << car->gameObject()->HierarchyPath();
    }
    for (auto& r : engine().log().Captured())
        EXPECT_NE(r.level, LogLevel::Error) << r.text;
}

}  // namespace
}  // namespace fh::test
