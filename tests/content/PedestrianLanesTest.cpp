// The people of the level's world: lane walkers round the city's blocks from
// the pavements' spawners, a few of them hostile, and civilians crossing the plaza.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "common/Layers.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "world/CivilianAI.h"
#include "world/HumanAI.h"
#include "world/LifeSpawner.h"
#include "world/WayPoint.h"
#include "world/WayPointNavigator.h"

namespace fh::test {
namespace {

// What lies under a point: the name of the road-layer piece a ray down meets.
std::string SurfaceUnder(Vector3 at) {
    // The ray starts 2 above the point and reaches 5 down, so it finds a surface as far as 3
    // below. The mask keeps it to the road layer, and triggers are ignored, so whatever stands
    // there on other layers cannot answer for the ground.
    RaycastHit hit;
    if (!Physics::Raycast(at + Vector3(0, 2, 0), Vector3::down(), hit, 5, layers::Mask(layers::kRoad),
                          QueryTriggerInteraction::Ignore))
        return "nothing";
    return hit.gameObject->name();
}

class PedestrianLanesTest : public WorldFixture {};

TEST_F(PedestrianLanesTest, OverAHundredWalkersKeepToThePavementsAndAboutOneInTenIsHostile) {
    LoadLevel();
    // Sums what the spawners are set to make; the head count after the run must match it exactly.
    int asked = 0;
    for (LifeSpawner* s : GameObject::Find("Pedestrians")->GetComponentsInChildren<LifeSpawner>()) {
        EXPECT_GE(s->NumberToSpawn, 1) << s->HierarchyPath();
        // A spawner may not ask for more walkers than the lane points it can draw from.
        EXPECT_LE(s->NumberToSpawn, s->DrawableLanePoints()) << s->HierarchyPath();
        asked += s->NumberToSpawn;
        // Each child of a spawner is a lane point, linked both ways and itself lying on the
        // pavement.
        for (Transform* point : s->transform()->children()) {
            const WayPoint* p = point->gameObject()->GetComponent<WayPoint>();
            ASSERT_TRUE(p && p->NextWayPoint && p->PreviousWayPoint) << point->gameObject()->HierarchyPath();
            EXPECT_EQ(SurfaceUnder(point->position()), "CityPavements") << point->gameObject()->HierarchyPath();
        }
    }
    EXPECT_GE(asked, 100);
    Advance(20);
    GameObject* holder = GameObject::Find("Pedestrians/Walkers");
    ASSERT_NE(holder, nullptr);
    // Equality after 20 seconds means that the spawners made everyone asked for and that no walker
    // was lost on the way.
    ASSERT_EQ(holder->transform()->childCount(), asked);
    int hostile = 0;
    for (Transform* walker : holder->transform()->children()) {
        EXPECT_EQ(walker->gameObject()->tag(), "NPC");
        // Spread across the pavement, never out on the road.
        for (Vector3 side : {Vector3(0.45f, 0, 0), Vector3(-0.45f, 0, 0), Vector3(0, 0, 0.45f), Vector3(0, 0, -0.45f)})
            EXPECT_EQ(SurfaceUnder(walker->position() + side), "CityPavements") << walker->gameObject()->HierarchyPath();
        // Passing true makes the search take in inactive objects, so a brain that is switched off
        // is counted too.
        hostile += walker->gameObject()->GetComponentInChildren<HumanAI>(true)->HostileBehaviour ? 1 : 0;
    }
    // Whole-number bounds, 4 % to 20 %: 100 walkers must hold between 4 and 20 hostile ones.
    EXPECT_GE(hostile, asked / 25);
    EXPECT_LE(hostile, asked / 5);
    for (auto& r : engine().log().Captured()) EXPECT_NE(r.level, LogLevel::Error) << r.text;
}

TEST_F(PedestrianLanesTest, CiviliansWalkTheFarSideOfThePlazaOverTheNavigationMesh) {
    LoadLevel();
    std::vector<CivilianAI*> civilians = GameObject::Find("Pedestrians")->GetComponentsInChildren<CivilianAI>();
    ASSERT_GE(civilians.size(), 3u);
    content::level::Anchor square;
    ASSERT_TRUE(world.Find("city_square", square));
    std::vector<Vector3> from;
    // Start positions are kept in the order of the civilians, so index i below compares each with
    // its own start.
    for (CivilianAI* c : civilians) from.push_back(c->transform()->position());
    Advance(15);
    for (size_t i = 0; i < civilians.size(); ++i) {
        const Vector3 at = civilians[i]->transform()->position();
        // Straight-line distance from the start, not the length of the path walked: someone who
        // circled back to within 5 would fail.
        EXPECT_GT(Vector3::Distance(at, from[i]), 5.0f) << civilians[i]->HierarchyPath();
        EXPECT_GT(Vector3::Distance(at, square.position), 40.0f) << "clear of where the vehicles stop";
        EXPECT_TRUE(civilians[i]->AIAgent->isOnNavMesh());
    }
    for (auto& r : engine().log().Captured()) EXPECT_NE(r.level, LogLevel::Error) << r.text;
}

}  // namespace
}  // namespace fh::test
