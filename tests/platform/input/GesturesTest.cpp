/*
 * Checks how two moving fingers become pinch events and how those events reach subscribers. Tests
 * on the fixture feed touches to the input system and step the engine, which carries them on to
 * the current gesture recogniser; the frame tests call a recogniser directly with hand-made
 * touches. Subscribers may come and go while an event is being handed out, and several tests fix
 * what happens then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/CountingNew.h"
#include "platform/input/Gestures.h"
#include "platform/input/InputSystem.h"

using namespace fh;

namespace {

// Two fingers on the screen, 100 px apart; each test moves them.
class GesturesTest : public test::HeadlessFixture {
protected:
    // The step lets both fingers land before the subscription is made, so the recorded events come
    // only from what a test does afterwards.
    void SetUp() override {
        HeadlessFixture::SetUp();
        input().TouchBegin(0, {100, 100});
        input().TouchBegin(1, {200, 100});
        Step();
        id = Gestures::Current()->SubscribePinch([this](const Gestures::PinchEvent& e) { events.push_back(e); });
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // Moves the second finger along x while the first stays at x = 100, so the distance between
    // them becomes right - 100.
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
    // The distance goes from 100 to 150: a change of 50, or 0.5 of the old distance. Closing to
    // 220 then gives 120 - 150 = -30, with the centre at (100 + 220) / 2 = 160.
    EXPECT_FLOAT_EQ(events[0].distanceDelta, 50.0f);
    EXPECT_FLOAT_EQ(events[0].scaleDelta, 0.5f);
    EXPECT_EQ(events[1].phase, Gestures::PinchPhase::In);
    EXPECT_FLOAT_EQ(events[1].distanceDelta, -30.0f);
    EXPECT_EQ(events[1].centre, (Vector2{160, 100}));
}

TEST_F(GesturesTest, LiftingAFingerEndsThePinchOnce) {
    Spread(250);
    input().TouchEnd(1, {250, 100});
    // Several frames pass, so an end repeated in each frame would show up as extra events.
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
    // The second id is captured by reference because it is assigned only after this listener
    // exists.
    g.SubscribePinch([&](const Gestures::PinchEvent&) { g.UnsubscribePinch(second); });
    second = g.SubscribePinch([&](const Gestures::PinchEvent&) { ++later; });
    Spread(250);
    // The removed listener was still subscribed when the dispatch began, yet it must not be
    // called.
    EXPECT_EQ(later, 0);
}

TEST_F(GesturesTest, ThreeFingersAreNotAPinch) {
    input().TouchBegin(2, {150, 300});
    Step();
    Spread(260);
    ASSERT_EQ(events.size(), 0u);
}

TEST_F(GesturesTest, ListenersSubscribedDuringADispatchWaitForTheNextOne) {
    Gestures& g = *Gestures::Current();
    int self = 0, added = 0;
    Gestures::SubscriptionId selfId = 0;
    // The listener needs its own id to unsubscribe, so it captures the variable that this
    // assignment fills afterwards.
    selfId = g.SubscribePinch([&](const Gestures::PinchEvent&) {
        ++self;
        g.UnsubscribePinch(selfId);
        g.SubscribePinch([&](const Gestures::PinchEvent&) { ++added; });
    });
    Spread(250);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(events.size(), 1u);  // the fixture's listener, subscribed before
    Spread(300);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(events.size(), 2u);
}

TEST(GesturesFrame, RecognisingAndDispatchingAPinchAllocatesNothing) {
    Gestures g;  // no engine: nothing traced
    int heard = 0;
    g.SubscribePinch([&heard](const Gestures::PinchEvent&) { ++heard; });
    g.SubscribePinch([&heard](const Gestures::PinchEvent&) { ++heard; });
    std::vector<Touch> touches(3);
    touches[0] = {0, TouchPhase::Moved, {100, 100}, {-10, 0}};
    touches[1] = {1, TouchPhase::Ended, {400, 400}, {}};  // lifted: not on the screen
    touches[2] = {2, TouchPhase::Moved, {200, 100}, {10, 0}};
    // The count starts after the touches and subscriptions exist, so only the two updates are
    // measured.
    const long long before = test::Allocations();
    g.Update(touches);
    g.Update(touches);
    EXPECT_EQ(test::Allocations() - before, 0);
    // Two listeners hear both updates. The second update has the same positions as the first and
    // is still heard, so the movement is taken from the touches' deltas: 190 - 110 = 80 before,
    // 100 now.
    EXPECT_EQ(heard, 4);
    EXPECT_TRUE(g.pinching());
}

TEST(GesturesFrame, FingersTooFarApartToMeasureGiveNoPinch) {
    Gestures g;
    std::vector<Gestures::PinchEvent> heard;
    g.SubscribePinch([&heard](const Gestures::PinchEvent& e) { heard.push_back(e); });
    // The gap along one axis is 6.0e38, above the float maximum of about 3.4e38, so it becomes
    // infinite.
    const float far = 3.0e38f;  // finite, but the distance overflows
    std::vector<Touch> touches = {{0, TouchPhase::Moved, {-far, -far}, {-1.0e37f, 0}},
                                  {1, TouchPhase::Moved, {far, far}, {1.0e37f, 0}}};
    g.Update(touches);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(g.pinching());
}
