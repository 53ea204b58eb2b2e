#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/input/Gestures.h"
#include "platform/input/InputSystem.h"

using namespace fh;

namespace {

// Two fingers on the screen, 100 px apart; each test moves them.
class GesturesTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        input().TouchBegin(0, {100, 100});
        input().TouchBegin(1, {200, 100});
        Step();
        id = Gestures::Current()->SubscribePinch([this](const Gestures::PinchEvent& e) { events.push_back(e); });
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    void Spread(float right) {
        input().TouchMove(1, {right, 100});
        Step();
    }

    Gestures::SubscriptionId id = 0;
    std::vector<Gestures::PinchEvent> events;
};

}  // namespace

TEST_F(GesturesTest, SpreadingAndClosingTheFingersReachSubscribers) {
    Spread(250);
    Spread(220);
    Spread(220);  // no movement: no event
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, Gestures::PinchPhase::Out);
    EXPECT_FLOAT_EQ(events[0].distanceDelta, 50.0f);
    EXPECT_FLOAT_EQ(events[0].scaleDelta, 0.5f);
    EXPECT_EQ(events[1].phase, Gestures::PinchPhase::In);
    EXPECT_FLOAT_EQ(events[1].distanceDelta, -30.0f);
    EXPECT_EQ(events[1].centre, (Vector2{160, 100}));
}

TEST_F(GesturesTest, LiftingAFingerEndsThePinchOnce) {
    Spread(250);
    input().TouchEnd(1, {250, 100});
    Step(3);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].phase, Gestures::PinchPhase::End);
}

TEST_F(GesturesTest, NoEventsAfterUnsubscribe) {
    Spread(250);
    Gestures::Current()->UnsubscribePinch(id);
    Spread(300);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Gestures::Current()->pinchListenerCount(), 0u);
}

TEST_F(GesturesTest, AListenerMayUnsubscribeAnotherDuringDispatch) {
    Gestures& g = *Gestures::Current();
    int later = 0;
    Gestures::SubscriptionId second = 0;
    g.UnsubscribePinch(id);
    g.SubscribePinch([&](const Gestures::PinchEvent&) { g.UnsubscribePinch(second); });
    second = g.SubscribePinch([&](const Gestures::PinchEvent&) { ++later; });
    Spread(250);
    EXPECT_EQ(later, 0);
}

TEST_F(GesturesTest, ThreeFingersAreNotAPinch) {
    input().TouchBegin(2, {150, 300});
    Step();
    Spread(260);
    ASSERT_EQ(events.size(), 0u);
}
