/*
 * Moves a kinematic sphere in and out of trigger zones, steps the physics, and counts the enter,
 * stay and exit callbacks that a recorder on each object has logged. Moving apart or changing to
 * an ignored layer ends an overlap with an exit, while disabling, hiding or destroying a side ends
 * it silently. Several tests make that change inside an enter callback, while the step is still
 * delivering. Further cases settle which kinds of pair report at all and who hears a trigger that
 * belongs to a child of a body.
 */
#include "PhysicsFixture.h"

namespace fh::test {
namespace {

// A trigger zone at the origin and a kinematic sphere parked far away; the
// test moves the sphere in and out by its transform, between physics steps.
class TriggerTest : public PhysicsTest {
protected:
    // The zone is created before the visitor, and tests rely on it hearing first. The closing step
    // runs with the two apart, so no overlap exists when a test starts.
    void SetUp() override {
        PhysicsTest::SetUp();
        zone = Wall("Zone", Vector3::zero(), Vector3(2, 2, 2), true);
        zoneLog = Record(zone);
        visitor = At("Visitor", kAway);
        visitor->AddComponent<SphereCollider>()->set_radius(0.5f);
        // The body is what lets the pair report, since the zone has none. Being kinematic, it
        // stays wherever the test puts it.
        Body(visitor, 1.0f, true);
        visitorLog = Record(visitor);
        Steps(1);
    }
    // Changes the transform alone; callbacks follow in the next physics step.
    void MoveVisitor(Vector3 p) { visitor->transform()->set_position(p); }

    // The zone reaches 1 m from the origin and the sphere has a radius of 0.5, so 20 m is far out
    // of touch.
    static constexpr Vector3 kAway{20, 0, 0};
    GameObject* zone = nullptr;
    GameObject* visitor = nullptr;
    Recorder* zoneLog = nullptr;
    Recorder* visitorLog = nullptr;
};

TEST_F(TriggerTest, EnterOnFirstStepStayAfterExitOnFirstStepWithout) {
    MoveVisitor(Vector3::zero());
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 0);
    // A step gives either an enter or a stay, not both: four steps inside make one enter and three
    // stays.
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 3);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);

    MoveVisitor(kAway);  // teleported out
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);
    Steps(2);
    // Still 3: the step that reports the exit adds no stay.
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 3);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 1);

    // Both objects hear the same story, each naming the other.
    EXPECT_EQ(visitorLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerStay"), 3);
    EXPECT_EQ(visitorLog->Count("TriggerExit"), 1);
    EXPECT_EQ(zoneLog->log.front().other, "Visitor");
    EXPECT_EQ(visitorLog->log.front().other, "Zone");
}

TEST_F(TriggerTest, NoCallbacksWhileApartAndNoCollisionCallbacksForTriggers) {
    Steps(5);
    MoveVisitor(Vector3(0, 0.5f, 0));
    Steps(2);
    // The total size is checked, so a callback of any other recorded kind would show up too.
    EXPECT_EQ(zoneLog->log.size(), 2u);  // enter, stay
    EXPECT_EQ(zoneLog->Count("CollisionEnter"), 0);
}

TEST_F(TriggerTest, SteppingThroughAtFrameRateReportsEveryStep) {
    // Frames of 1/60 s: some frames have no physics step; counts follow steps.
    MoveVisitor(Vector3::zero());
    long long before = world().stepCount();
    Advance(0.5);
    long long steps = world().stepCount() - before;
    ASSERT_GT(steps, 20);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    // The first step inside is the enter and each later one a stay, so 25 steps would give 24
    // stays.
    EXPECT_EQ(zoneLog->Count("TriggerStay"), steps - 1);
}

TEST_F(TriggerTest, DisabledColliderEndsOverlapWithoutExitAndEntersAgainWhenEnabled) {
    MoveVisitor(Vector3::zero());
    Steps(2);
    auto* sphere = visitor->GetComponent<SphereCollider>();
    // Two steps inside have given one enter and one stay. Switching the collider off ends the
    // pair, so both counts stand still and neither side hears an exit.
    sphere->set_enabled(false);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerExit"), 0);

    sphere->set_enabled(true);
    Steps(1);
    // The old overlap was forgotten when the collider went off, so the sphere counts as newly
    // arrived although it has not moved.
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
}

TEST_F(TriggerTest, HiddenObjectEndsOverlapWithoutExit) {
    MoveVisitor(Vector3::zero());
    Steps(2);
    // Hiding the whole object must act just like disabling its collider: no exit now, and a fresh
    // enter once it is shown again.
    visitor->SetActive(false);
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 1);
    visitor->SetActive(true);
    Steps(1);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 2);
}

TEST_F(TriggerTest, DestroyingTheOtherObjectInsideEnterIsSafe) {
    // Destruction waits for the end of the frame, so the object is still there for the rest of
    // this step's callbacks; the pair must be gone before the next step.
    zoneLog->onTriggerEnter = [](Collider& other) { Object::Destroy(other.gameObject()); };
    MoveVisitor(Vector3::zero());
    Steps(1);  // destroyed at the end of this frame
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 0);
    EXPECT_EQ(zoneLog->Count("TriggerExit"), 0);
    EXPECT_EQ(GameObject::Find("Visitor"), nullptr);
}

TEST_F(TriggerTest, HidingTheOtherObjectInsideEnterStopsItsOwnCallback) {
    // The zone (created first) hears first; hiding the visitor ends the pair at
    // once, so the visitor's enter is not delivered.
    zoneLog->onTriggerEnter = [](Collider& other) { other.gameObject()->SetActive(false); };
    MoveVisitor(Vector3::zero());
    Steps(2);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerEnter"), 0);
    EXPECT_EQ(zoneLog->Count("TriggerStay"), 0);
}

TEST_F(TriggerTest, DisablingTheZoneInsideEnterIsSafe) {
    // Here the listener switches off its own side. That ends the pair for both, so the visitor's
    // enter, still waiting, is dropped too.
    zoneLog->onTriggerEnter = [this](Collider&) { zone->GetComponent<BoxCollider>()->set_enabled(false); };
    MoveVisitor(Vector3::zero());
    Steps(3);
    EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(visitorLog->Count("TriggerEnter"), 0);
    EXPECT_EQ(zoneLog->Count("TriggerExit") + visitorLog->Count("TriggerExit"), 0);
}

TEST_F(TriggerTest, AColliderThatLeavesAndRejoinsInsideACallbackGetsNoExitForItsOldOverlaps) {
    // The visitor sits in a second zone (created last, so that pair is delivered
    // after the first zone's pair), then moves into the first zone: one step has
    // the first zone's enter and the second zone's exit.
    GameObject* late = Wall("Late", Vector3(5, 0, 0), Vector3(2, 2, 2), true);
    Recorder* lateLog = Record(late);
    MoveVisitor(Vector3(5, 0, 0));
    Steps(2);
    ASSERT_EQ(lateLog->Count("TriggerEnter"), 1);
    ASSERT_EQ(lateLog->Count("TriggerStay"), 1);

    struct Case {
        const char* how;
        // Receives the visitor's collider from the first zone's enter callback and takes it out of
        // the world and back within that call.
        std::function<void(Collider&)> leaveAndRejoin;
    };
    const Case cases[] = {
        {"disable and enable", [](Collider& c) { c.set_enabled(false); c.set_enabled(true); }},
        {"hide and show", [](Collider& c) { c.gameObject()->SetActive(false); c.gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        // The counts must cover this round alone, without the stays left from set-up or from the
        // round before.
        lateLog->Clear();
        zoneLog->onTriggerEnter = c.leaveAndRejoin;
        MoveVisitor(Vector3::zero());
        Steps(1);
        EXPECT_EQ(zoneLog->Count("TriggerEnter"), 1) << c.how;
        // The jump would normally owe this zone an exit. Leaving the world in the earlier callback
        // cancels it, and rejoining must not bring it back.
        EXPECT_EQ(lateLog->Count("TriggerExit"), 0) << c.how << ": leaving ended the overlap without an exit";
        // Back into the second zone for the next case: a fresh enter.
        zoneLog->onTriggerEnter = nullptr;
        zoneLog->Clear();
        MoveVisitor(Vector3(5, 0, 0));
        Steps(2);
        // Not cleared since the round began, so a total of 1 also shows that rejoining gave this
        // zone no extra enter.
        EXPECT_EQ(lateLog->Count("TriggerEnter"), 1) << c.how;
        zoneLog->Clear();
    }
}

TEST_F(TriggerTest, AnExceptionInACallbackIsLoggedAndDeliveryGoesOn) {
    zoneLog->onTriggerEnter = [](Collider&) { throw std::runtime_error("boom"); };
    MoveVisitor(Vector3::zero());
    Steps(1);
    EXPECT_TRUE(LoggedError("boom"));
    // The zone is called first and throws; the visitor's half of the same pair must still arrive.
    EXPECT_EQ(visitorLog->Count("TriggerEnter"), 1);
}

// Which pairs report: a trigger needs a body on at least one side.
struct PairCase {
    const char* name;
    // A kinematic flag counts only when the matching body flag is set; a body without it is
    // dynamic.
    bool triggerHasBody, triggerKinematic;
    bool otherHasBody, otherKinematic, otherIsTrigger;
    bool reports;
};

class TriggerPairTest : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, ReportsOnlyWhenOneSideHasABody) {
    const PairCase& c = GetParam();
    GameObject* trigger = Wall("Trigger", Vector3(0, 5, 0), Vector3(2, 2, 2), true);
    if (c.triggerHasBody) {
        Rigidbody* rb = Body(trigger, 1.0f, c.triggerKinematic);
        // Without this a dynamic body would start to fall, and the overlap would depend on its
        // speed.
        rb->set_useGravity(false);
    }
    Recorder* log = Record(trigger);
    // Spans y 5 to 6 inside the trigger's 4 to 6, so the two overlap from the first step and only
    // their kinds decide the result.
    GameObject* other = Wall("Other", Vector3(0, 5.5f, 0), Vector3(1, 1, 1), c.otherIsTrigger);
    if (c.otherHasBody) {
        Rigidbody* rb = Body(other, 1.0f, c.otherKinematic);
        rb->set_useGravity(false);
    }
    Steps(3);
    EXPECT_EQ(log->Count("TriggerEnter"), c.reports ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, TriggerPairTest,
    ::testing::Values(PairCase{"static trigger, static collider", false, false, false, false, false, false},
                      PairCase{"static trigger, static trigger", false, false, false, false, true, false},
                      PairCase{"static trigger, kinematic body", false, false, true, true, false, true},
                      PairCase{"static trigger, dynamic body", false, false, true, false, false, true},
                      PairCase{"kinematic trigger, static collider", true, true, false, false, false, true},
                      PairCase{"kinematic trigger, kinematic body", true, true, true, true, false, true},
                      PairCase{"dynamic trigger, static trigger", true, false, false, false, true, true}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "static trigger, dynamic
        // body" becomes "static_trigger__dynamic_body". The cast to unsigned char is needed
        // because isalnum is undefined for negative values.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PhysicsTest, TriggerOnAChildOfABodyReportsToTheChildAndTheBody) {
    GameObject* car = At("Car", Vector3(10, 0.5f, 0));
    AddBox(car, Vector3(1, 1, 2));
    Body(car, 1.0f, true);
    GameObject* sensor = Create("Sensor", car->transform());
    // The sensor reaches from 2 to 4 m ahead of the car, clear of the car's own box, which ends at
    // 1 m. Only the sensor can meet the post at z = 3.
    sensor->transform()->set_localPosition(Vector3(0, 0, 3));
    AddBox(sensor, Vector3(1, 1, 2), true);
    Recorder* carLog = Record(car);
    Recorder* sensorLog = Record(sensor);
    GameObject* post = Wall("Post", Vector3(0, 0.5f, 3), Vector3(0.5f, 1, 0.5f));
    Recorder* postLog = Record(post);
    Steps(1);
    EXPECT_EQ(sensorLog->log.size(), 0u);

    car->transform()->set_position(Vector3(0, 0.5f, 0));  // the sensor now covers the post
    Steps(1);
    EXPECT_EQ(sensorLog->Count("TriggerEnter"), 1);
    // The car's own collider touches nothing; it hears this because the sensor belongs to its
    // body.
    EXPECT_EQ(carLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(postLog->Count("TriggerEnter"), 1);
    // The post is told of the child that holds the trigger, not of the body's object.
    EXPECT_EQ(postLog->log.front().other, "Sensor");
    // The sensor never reports the car it is part of.
    for (auto& e : sensorLog->log) EXPECT_NE(e.other, "Car");
}

TEST_F(PhysicsTest, ATriggerOnAChildOfABodyFollowsItsObjectsLayer) {
    // Has no effect at first: the post goes on layer 9, but the sensor joins layer 8 only later.
    world().IgnoreLayerCollision(8, 9);
    GameObject* car = At("Car", Vector3(0, 0.5f, 0));
    AddBox(car, Vector3(1, 1, 1));
    Body(car, 1.0f, true);
    GameObject* sensor = Create("Sensor", car->transform());
    sensor->transform()->set_localPosition(Vector3(0, 0, 3));
    AddBox(sensor, Vector3(1, 1, 2), true);
    Recorder* sensorLog = Record(sensor);
    GameObject* post = Wall("Post", Vector3(0, 0.5f, 3), Vector3(0.5f, 1, 0.5f));
    post->set_layer(9);
    Steps(2);
    ASSERT_EQ(sensorLog->Count("TriggerEnter"), 1);
    ASSERT_EQ(sensorLog->Count("TriggerStay"), 1);

    sensor->set_layer(8);  // a layer that ignores the post's
    Steps(2);
    // A layer change ends the overlap with an exit, unlike disabling a collider. The second step
    // adds nothing more.
    EXPECT_EQ(sensorLog->Count("TriggerExit"), 1);
    EXPECT_EQ(sensorLog->Count("TriggerStay"), 1);
    sensor->set_layer(0);
    Steps(1);
    // The pair is allowed again and nothing has moved, so this is a new overlap with its own
    // enter.
    EXPECT_EQ(sensorLog->Count("TriggerEnter"), 2);
}

TEST_F(PhysicsTest, DisablingARigidbodyLeavesItsCollidersStatic) {
    GameObject* zone = Wall("Zone", Vector3::zero(), Vector3(2, 2, 2), true);
    Recorder* log = Record(zone);
    GameObject* go = At("Visitor", Vector3::zero());
    go->AddComponent<SphereCollider>();
    Rigidbody* rb = Body(go, 1.0f, true);
    Steps(2);
    EXPECT_EQ(log->Count("TriggerEnter"), 1);
    // Without its body the sphere is a static collider: trigger and static never report.
    rb->set_enabled(false);
    Steps(2);
    // Losing the body ends the overlap silently, as disabling the collider does, and the stay
    // count stays at the one from before.
    EXPECT_EQ(log->Count("TriggerExit"), 0);
    EXPECT_EQ(log->Count("TriggerStay"), 1);
    rb->set_enabled(true);
    Steps(1);
    // With the body back the pair may report again, and it starts over with an enter.
    EXPECT_EQ(log->Count("TriggerEnter"), 2);
}

}  // namespace
}  // namespace fh::test
