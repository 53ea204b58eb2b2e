/*
 * Runs one traffic light through its cycle on the fixture's clock and checks its lamps, the lines
 * logged when something enters its zone, and its handling of bad times. Each test calls Light()
 * first, which builds the light and records the start moment; later times are offsets from that
 * moment, reached in ascending order because the clock only moves forward. Tests that loop over
 * several lights switch the old one off before building the next, since Light() replaces the
 * shared pointer.
 */
#include <cmath>
#include <limits>

#include "RoadFixture.h"
#include "story/TrafficLights.h"

namespace fh::test {
namespace {

class TrafficLightsTest : public RoadFixture {
protected:
    TrafficLights* Light(float red = 10, float green = 10, float delay = 1) {
        light = Zone<TrafficLights>("Junction/TrafficLight", {0, 0, 0});
        // The lamps are hung on the light before the first step, because that step starts it and a
        // start moment is taken from it.
        for (auto [field, name] : {std::pair{&TrafficLights::Red, "Red"}, std::pair{&TrafficLights::Yellow, "Yellow"},
                                   std::pair{&TrafficLights::Green, "Green"}})
            light->*field = Create(name, light->transform());
        light->RedTime = red;
        light->GreenTime = green;
        light->DelayTime = delay;
        Step();  // the light starts
        started = Now();
        return light;
    }
    // One character per lamp in the fixed order red, yellow, green, with a dash for a lamp that is
    // off, so "---" is the dark half of the blink.
    std::string Lamps() const {
        std::string s;
        s += light->Red->activeSelf() ? 'R' : '-';
        s += light->Yellow->activeSelf() ? 'Y' : '-';
        s += light->Green->activeSelf() ? 'G' : '-';
        return s;
    }
    TrafficLights* light = nullptr;
    double started = 0;
};

// The lamps just before and exactly at each change, over more than one pass.
TEST_F(TrafficLightsTest, EachPassIsRedYellowGreenAndABlinkThatEndsInRed) {
    struct Case {
        float red, green, delay;
    };
    for (Case c : {Case{10, 10, 1}, Case{3, 2, 0.5f}}) {
        SCOPED_TRACE(testing::Message() << "red " << c.red << " green " << c.green << " delay " << c.delay);
        Light(c.red, c.green, c.delay);
        EXPECT_EQ(Lamps(), "R--");
        // Five delays: one of yellow, then four of blink (off, on, off, on). With 10, 10 and 1 a
        // pass lasts 25 s: yellow at 10, green at 11, dark at 21 and 23, lit at 22 and 24, red
        // again at 25.
        const double pass = c.red + c.green + 5.0 * c.delay;
        struct Change {
            double at;
            const char* before;
            const char* after;
        };
        const double g = c.red + c.delay;  // green comes on
        const double d = c.delay;
        const Change changes[] = {{c.red, "R--", "-Y-"},        {g, "-Y-", "--G"},
                                  {g + c.green, "--G", "---"},  {g + c.green + d, "---", "--G"},
                                  {g + c.green + 2 * d, "--G", "---"}, {g + c.green + 3 * d, "---", "--G"},
                                  {pass, "--G", "R--"},        {pass + c.red, "R--", "-Y-"},
                                  {2 * pass, "--G", "R--"}};
        // Must equal the fixture's frame length, so that the single Step() below lands exactly on
        // the change.
        const double frame = 1.0 / 60;
        for (const Change& ch : changes) {
            RunTo(started + ch.at - frame);
            EXPECT_EQ(Lamps(), ch.before) << "a frame before " << ch.at << " s";
            Step();
            EXPECT_EQ(Lamps(), ch.after) << "at " << ch.at << " s";
        }
        light->gameObject()->SetActive(false);
    }
}

TEST_F(TrafficLightsTest, OnlyThePlayerOnRedGetsATicketLine) {
    Light();
    struct Case {
        double at;  // seconds into the cycle
        const char* lamps;
        bool ticket;
    };
    // With the default times a pass is 25 s, so 30 s is 5 s into the second red and shows that
    // tickets come back with it.
    const Case cases[] = {{5, "R--", true},     {10.5, "-Y-", false}, {15, "--G", false}, {21.5, "---", false},
                          {22.5, "--G", false}, {23.5, "---", false}, {24.5, "--G", false},
                          {30, "R--", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " s");
        RunTo(started + c.at);
        ASSERT_EQ(Lamps(), c.lamps);
        // Discards what was logged on the way here, so the next read holds only the cow's entry.
        NewLines();
        EnterWith(cow, light);
        EXPECT_EQ(NewLines(), std::vector<std::string>{"cccccccccccccccccccc"});
        EnterWith(truck, light);
        std::vector<std::string> expected{"cccccccccccccccccccc", "zzzzzzz"};
        if (c.ticket) expected.push_back("ticket cut ");
        EXPECT_EQ(NewLines(), expected);
        Leave(truck);
        Leave(cow);
    }
}

TEST_F(TrafficLightsTest, TheVehicleIsLookedUpAtStartAndOnEveryEntry) {
    Light();
    EXPECT_EQ(light->targetVehicle.get(), kit);
    GameObject* other = Mover("OtherTruck", "Player", kFar + Vector3{30, 0, 0});
    auto* otherKit = other->AddComponent<VehicleController>();
    game->ActivePlayer = other;
    // The cow enters, not the new player, so the lookup can't depend on who came in.
    EnterWith(cow, light);
    EXPECT_EQ(light->targetVehicle.get(), otherKit);
}

TEST_F(TrafficLightsTest, ATimeThatIsNotPositiveIsAnErrorAndTheLightStaysRed) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float red, green, delay;
        const char* field;
    };
    // NaN compares false with everything, so a plain "<= 0" test would let it through; it needs
    // its own case.
    for (Case c : {Case{0, 10, 1, "RedTime"}, Case{10, -2, 1, "GreenTime"}, Case{10, 10, nan, "DelayTime"}}) {
        SCOPED_TRACE(c.field);
        Light(c.red, c.green, c.delay);
        EXPECT_TRUE(LoggedError(std::string("Junction/TrafficLight: TrafficLights.") + c.field));
        // 1800 frames are 30 s, longer than a whole default pass, so a light that kept cycling
        // would have left red.
        Step(60 * 30);
        EXPECT_EQ(Lamps(), "R--");
        light->gameObject()->SetActive(false);
    }
}

}  // namespace
}  // namespace fh::test
