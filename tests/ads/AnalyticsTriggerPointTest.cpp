/*
 * Checks that a trigger volume sends its event once per pass of the player and not for other
 * traffic. Each case is a list of enter and exit calls, replayed one per frame on one volume, and
 * the matching lines in the "analytics" trace are then counted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "ads/AnalyticsTriggerPoint.h"
#include "platform/physics/BoxCollider.h"

using namespace fh;

namespace {

// The physics world reports enter and exit to the volume; these tests hand the
// volume the same calls in a chosen order, with real colliders of tagged objects.
enum class Who { Player, Car };
enum class What { Enter, Exit };
struct Contact {
    Who who;
    What what;
};

struct TriggerCase {
    const char* label;
    std::vector<Contact> contacts;
    // Signed, as the result of std::count is, so the comparison does not mix signs.
    long sent;
};

class AnalyticsTriggerPointTest : public test::HeadlessFixture, public ::testing::WithParamInterface<TriggerCase> {
protected:
    // The tag is what sets the player's collider apart from a traffic car's.
    Collider* Tagged(const char* name, const char* tag) {
        GameObject* go = Create(name);
        go->set_tag(tag);
        return go->AddComponent<BoxCollider>();
    }
};

TEST_P(AnalyticsTriggerPointTest, SendsOncePerDriveThrough) {
    auto* point = Create("FarmGate")->AddComponent<AnalyticsTriggerPoint>();
    point->LogName = "farmgate_passed";
    Collider* player = Tagged("Truck", "Player");
    Collider* car = Tagged("TrafficCar", "TrafficCar");
    for (const Contact& c : GetParam().contacts) {
        Collider& other = c.who == Who::Player ? *player : *car;
        if (c.what == What::Enter)
            point->OnTriggerEnter(other);
        else
            point->OnTriggerExit(other);
        // Puts each contact in a frame of its own.
        Step();
    }
    auto lines = TraceLines("analytics");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "farmgate_passed"), GetParam().sent);
}

constexpr Contact PlayerIn{Who::Player, What::Enter};
constexpr Contact PlayerOut{Who::Player, What::Exit};
constexpr Contact CarIn{Who::Car, What::Enter};
constexpr Contact CarOut{Who::Car, What::Exit};

// Whoever enters an empty volume first decides. In CarLeavesThenPlayerComesBack the car is first,
// so the player's first entry sends nothing; once both have left, the player's next entry sends
// the one event. A car joining a player already inside adds nothing.
INSTANTIATE_TEST_SUITE_P(
    Drives, AnalyticsTriggerPointTest,
    ::testing::Values(TriggerCase{"PlayerParkedInside", {PlayerIn}, 1},
                      TriggerCase{"PlayerDrivesThroughTwice", {PlayerIn, PlayerOut, PlayerIn, PlayerOut}, 2},
                      TriggerCase{"CarFirstWhileStillInside", {CarIn, PlayerIn}, 0},
                      TriggerCase{"CarLeavesThenPlayerComesBack", {CarIn, PlayerIn, CarOut, PlayerOut, PlayerIn}, 1},
                      TriggerCase{"CarEntersWhilePlayerInside", {PlayerIn, CarIn, CarOut, PlayerOut}, 1}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
