/*
 * Flies helicopters of different mass and engine strength with AutoPilot in simulated physics, and
 * checks that they arrive, land and stay down. Each test builds a craft from the suite's current
 * HeliBuild, lets it settle, then hooks a function into the frame that hands over the route and
 * ticks the pilot. The same function records extremes such as the greatest height, because the
 * checks after RunUntil see only the final state.
 */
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
    float maxEngineForce;
    // Below 0: the body's and the kit's defaults.
    float angularDrag = -1;
    float turnForce = -1;  // pitch, roll and yaw alike
    float stability = -1;
    float engineRise = -1, engineFall = -1;
};

// As the level builds its helicopter: heavy, with a strong levelling pull and an
// angular drag that slows every turn by a good share each second.
HeliBuild LevelHelicopter() {
    // Full engine force is 1.7 times the weight: 2800 * 9.81 is 27468 N, times 1.7 about 46696 N.
    HeliBuild b{"LevelLike", 2800.0f, Vector3(2.4f, 2.2f, 7.0f), 2800.0f * 9.81f * 1.7f};
    b.angularDrag = 2.0f;
    b.turnForce = 6000.0f;
    b.stability = 9000.0f;
    b.engineRise = 15000.0f;
    b.engineFall = 8000.0f;
    return b;
}

// GoogleTest finds this by argument lookup and prints the build's name for a failing parameter
// instead of its raw bytes.
void PrintTo(const HeliBuild& b, std::ostream* os) { *os << b.name; }

class PilotTest : public AutoplayTest, public ::testing::WithParamInterface<HeliBuild> {
protected:
    // A helicopter standing on the ground at `at`, facing +z.
    HelicopterController* Helicopter(const HeliBuild& b, Vector3 at) {
        // The box is centred on the object's origin, so raising it by half its height rests its
        // underside on the ground: 2.2 m tall puts the origin at 1.1 m.
        GameObject* go = At(b.name, at + Vector3(0, b.size.y * 0.5f, 0));
        AddBox(go, b.size);
        Rigidbody* rb = Body(go, b.mass);
        // Zero is a real setting and gets applied; only a negative value leaves the default alone.
        if (b.angularDrag >= 0) rb->set_angularDrag(b.angularDrag);
        auto* kit = go->AddComponent<HelicopterController>();
        kit->MaxEngineForce = b.maxEngineForce;
        if (b.turnForce >= 0) kit->pitchForce = kit->rollForce = kit->yawForce = b.turnForce;
        if (b.stability >= 0) kit->stability = b.stability;
        if (b.engineRise >= 0) kit->engineForceRise = b.engineRise;
        if (b.engineFall >= 0) kit->engineForceFall = b.engineFall;
        kit->useInputAxes = true;  // as the level's control set leaves it
        return kit;
    }
};

TEST_P(PilotTest, TakesOffFlies200MetresAndLandsOnTheTarget) {
    HelicopterController* kit = Helicopter(GetParam(), Vector3::zero());
    Steps(25);  // standing
    AutoPilot pilot(*kit);
    // 120 and 160 give a straight 200 m, about 37 degrees off +z, and the waypoint (60, 80) lies
    // exactly halfway along it.
    const Vector3 target(120, 0, 160);  // 200 m off, not along its nose
    float highest = 0, fastest = 0, steepest = 0;
    bool leftTheGround = false;
    Hook([&](float dt) {
        // The same route is handed over again in every frame, so repeating it must neither restart
        // the flight nor lift the craft off again after landing.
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
    // The 10 degrees allow for swinging past the tilt the pilot aims at.
    EXPECT_LT(steepest, pilot.maxTilt + 10.0f);
    // Standing on its skids, upright, the engine winding down.
    Step(120);
    EXPECT_TRUE(pilot.Arrived());
    EXPECT_LT(Vector3::Angle(kit->transform()->up(), Vector3::up()), 5.0f);
    // The origin rests at half the body's height, so this bound leaves another half height of
    // slack.
    EXPECT_LT(kit->transform()->position().y, GetParam().size.y);
    EXPECT_EQ(kit->EngineForce(), 0.0f);
}

// A target under the skids: arrived without taking off; one a step beyond it: flown to.
TEST_P(PilotTest, TargetWhereItStandsNeedsNoFlight) {
    HelicopterController* kit = Helicopter(GetParam(), Vector3::zero());
    Steps(25);
    AutoPilot pilot(*kit);
    const Vector3 start = kit->transform()->position();
    // The target lies at ground level while the origin is half a body higher, so that height must
    // not count against arrival.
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

    // The hook holds target by reference, so the next frame already follows the moved one, now 2 m
    // outside the arrival radius.
    target.z += 2.0f;
    Step(1);
    EXPECT_FALSE(pilot.Arrived());
    ASSERT_GT(RunUntil([&] { return pilot.Arrived(); }, 60), 0);
    EXPECT_LE(pilot.DistanceToEnd(), pilot.arriveRadius);
    EXPECT_GT(highest, 5.0f) << "hopped over";
    EXPECT_LT(highest, 12.0f) << "a short way is not flown at the cruising height";
}

// A tower taller than the cruising height stands on the straight way: flown over, not into.
TEST_P(PilotTest, ClimbsOverATowerOnTheWay) {
    HelicopterController* kit = Helicopter(GetParam(), Vector3::zero());
    Steps(25);
    AutoPilot pilot(*kit);
    // The centre at half the height puts the tower's foot on the ground; it covers x from -15 to
    // 15 and z from 90 to 110.
    const float towerTop = pilot.cruiseHeight + 15.0f;
    Wall("Tower", Vector3(0, towerTop * 0.5f, 100), Vector3(30, towerTop, 20));
    const Vector3 target(0, 0, 200);
    float highest = 0, overTower = -1;
    Hook([&](float dt) {
        pilot.Follow({target});
        pilot.Tick(dt);
        const Vector3 p = kit->transform()->position();
        highest = std::max(highest, p.y);
        // Keeps the lowest height while the origin is within the tower's depth; -1 means it has
        // not been there yet. x is not looked at, so slipping past the side low down would fail
        // the roof check too.
        if (std::fabs(p.z - 100) < 10) overTower = overTower < 0 ? p.y : std::min(overTower, p.y);
    });
    // Getting stuck also ends the run, so the time alone does not prove success and Arrived is
    // asserted instead.
    const double took = RunUntil([&] { return pilot.Arrived() || pilot.Stuck(); }, 120);
    std::printf("[%s] took %.2f s, up to %.1f m, %.1f m over the tower's middle\n", GetParam().name, took, highest,
                overTower);
    ASSERT_TRUE(pilot.Arrived()) << "mode " << static_cast<int>(pilot.mode()) << ", " << pilot.DistanceToEnd()
                                 << " m to go";
    // Half of this body height is taken up by the box below the origin, so a level craft 2.5 m
    // tall clears the roof by more than 1.25 m.
    EXPECT_GT(overTower, towerTop + GetParam().size.y) << "cleared the roof";
}

// Heavy and Light set only the first four fields and so fly with default drag and handling. Their
// engines give about 1.4 and 2 times their weight. The names become part of the test names, so
// they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Helicopters, PilotTest,
                         ::testing::Values(HeliBuild{"Heavy", 1500.0f, Vector3(2.5f, 2.5f, 8.0f), 20000.0f},
                                           HeliBuild{"Light", 100.0f, Vector3(2, 2, 4), 2000.0f}, LevelHelicopter()),
                         [](const ::testing::TestParamInfo<HeliBuild>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh::test
