#include <cstdio>
#include <vector>

#include "AutoplayFixture.h"
#include "app/autoplay/AutoPilot.h"
#include "platform/physics/HelicopterController.h"

namespace fh::test {
namespace {

using app::AutoPilot;

struct HeliBuild {
    const char* name;
    float mass;
    Vector3 size;
    float maxEngineForce;  // kit defaults otherwise
};

void PrintTo(const HeliBuild& b, std::ostream* os) { *os << b.name; }

class PilotTest : public AutoplayTest, public ::testing::WithParamInterface<HeliBuild> {
protected:
    // A helicopter standing on the ground at `at`, facing +z.
    HelicopterController* Helicopter(const HeliBuild& b, Vector3 at) {
        GameObject* go = At(b.name, at + Vector3(0, b.size.y * 0.5f, 0));
        AddBox(go, b.size);
        Body(go, b.mass);
        auto* kit = go->AddComponent<HelicopterController>();
        kit->MaxEngineForce = b.maxEngineForce;
        kit->useInputAxes = true;  // as the level's control set leaves it
        return kit;
    }
};

TEST_P(PilotTest, TakesOffFlies200MetresAndLandsOnTheTarget) {
    HelicopterController* kit = Helicopter(GetParam(), Vector3::zero());
    Steps(25);  // standing
    AutoPilot pilot(*kit);
    const Vector3 target(120, 0, 160);  // 200 m off, not along its nose
    float highest = 0, fastest = 0, steepest = 0;
    bool leftTheGround = false;
    Hook([&](float dt) {
        pilot.Follow({Vector3(0, 0, 0), Vector3(60, 0, 80), target});
        pilot.Tick(dt);
        Transform* t = kit->transform();
        highest = std::max(highest, t->position().y);
        fastest = std::max(fastest, kit->GetComponent<Rigidbody>()->velocity().magnitude());
        steepest = std::max(steepest, Vector3::Angle(t->up(), Vector3::up()));
        leftTheGround = leftTheGround || t->position().y > 5;
    });
    double took = RunUntil([&] { return pilot.Arrived(); }, 90);
    std::printf("[%s] took %.2f s, %.2f m from the target, up to %.1f m, %.1f m/s, tilted %.1f deg\n", GetParam().name,
                took, pilot.DistanceToEnd(), highest, fastest, steepest);
    ASSERT_GT(took, 0) << "mode " << static_cast<int>(pilot.mode()) << ", " << pilot.DistanceToEnd() << " m to go";
    EXPECT_TRUE(leftTheGround);
    EXPECT_GT(highest, pilot.cruiseHeight * 0.8f);
    EXPECT_LE(pilot.DistanceToEnd(), pilot.arriveRadius);
    EXPECT_LT(steepest, pilot.maxTilt + 10.0f);
    // Standing on its skids, upright, the engine winding down.
    Step(120);
    EXPECT_TRUE(pilot.Arrived());
    EXPECT_LT(Vector3::Angle(kit->transform()->up(), Vector3::up()), 5.0f);
    EXPECT_LT(kit->transform()->position().y, GetParam().size.y);
    EXPECT_EQ(kit->EngineForce(), 0.0f);
}

// A target under the skids: arrived without taking off; one a step beyond it: flown to.
TEST_P(PilotTest, TargetWhereItStandsNeedsNoFlight) {
    HelicopterController* kit = Helicopter(GetParam(), Vector3::zero());
    Steps(25);
    AutoPilot pilot(*kit);
    const Vector3 start = kit->transform()->position();
    Vector3 target(start.x, 0, start.z + pilot.arriveRadius);
    float highest = 0;
    Hook([&](float dt) {
        pilot.Follow({target});
        pilot.Tick(dt);
        highest = std::max(highest, kit->transform()->position().y - start.y);
    });
    Step(2);
    EXPECT_TRUE(pilot.Arrived());
    Step(60);
    EXPECT_TRUE(pilot.Arrived());
    EXPECT_LT(Vector3::Distance(kit->transform()->position(), start), 0.01f);
    EXPECT_EQ(kit->EngineForce(), 0.0f);

    target.z += 2.0f;
    Step(1);
    EXPECT_FALSE(pilot.Arrived());
    ASSERT_GT(RunUntil([&] { return pilot.Arrived(); }, 60), 0);
    EXPECT_LE(pilot.DistanceToEnd(), pilot.arriveRadius);
    EXPECT_GT(highest, 5.0f) << "hopped over";
    EXPECT_LT(highest, 12.0f) << "a short way is not flown at the cruising height";
}

INSTANTIATE_TEST_SUITE_P(Helicopters, PilotTest,
                         ::testing::Values(HeliBuild{"Heavy", 1500.0f, Vector3(2.5f, 2.5f, 8.0f), 20000.0f},
                                           HeliBuild{"Light", 100.0f, Vector3(2, 2, 4), 2000.0f}),
                         [](const ::testing::TestParamInfo<HeliBuild>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::test
