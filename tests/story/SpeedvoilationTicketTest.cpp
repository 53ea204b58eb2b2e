#include <cmath>

#include "RoadFixture.h"
#include "story/SpeedvoilationTicket.h"

namespace fh::test {
namespace {

// Reads the truck's speed in the same entry callback the check runs in.
struct SpeedProbe : Component {
    const VehicleController* kit = nullptr;
    float atEntry = -1;
    void OnTriggerEnter(Collider& other) override {
        if (other.CompareTag("Player")) atEntry = kit->CurrentSpeed();
    }
};

class SpeedvoilationTicketTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        check = Zone<SpeedvoilationTicket>("CountryRoad/SpeedCheck", {0, 0, 0});
        probe = check->gameObject()->AddComponent<SpeedProbe>();
        probe->kit = kit;
        Step();
    }
    // The truck coasts into the zone from 12 m short of it at `kmh`.
    void DriveIn(float kmh) {
        truck->transform()->set_position({0, 0, -12});
        float metres = kmh / 3.6f;
        // The nearest speed at or above the one asked for, as the kit reports it.
        while (metres * 3.6f < kmh) metres = std::nextafter(metres, 1e9f);
        truck->GetComponent<Rigidbody>()->set_velocity({0, 0, metres});
        NewLines();
        for (int i = 0; i < 200 && probe->atEntry < 0; ++i) StepPhysics(1);
    }
    SpeedvoilationTicket* check = nullptr;
    SpeedProbe* probe = nullptr;
};

TEST_F(SpeedvoilationTicketTest, TheLimitItselfIsSpeeding) {
    struct Case {
        float kmh;
        bool ticket;
    };
    for (Case c : {Case{10.0f, true}, Case{9.99f, false}, Case{60.0f, true}}) {
        SCOPED_TRACE(c.kmh);
        DriveIn(c.kmh);
        ASSERT_NEAR(probe->atEntry, c.kmh, 1e-3f) << "the truck enters at the speed set";
        if (c.kmh < 11) ASSERT_EQ(probe->atEntry, c.kmh) << "right at the limit, to the last bit";
        std::vector<std::string> expected{"overspeed challan", "zzzzzzz"};
        if (c.ticket) expected.push_back("ticket cut ");
        EXPECT_EQ(NewLines(), expected);
        probe->atEntry = -1;
        Leave(truck);
    }
}

TEST_F(SpeedvoilationTicketTest, AnotherTagOnlyWritesTheFirstLine) {
    cow->GetComponent<Rigidbody>()->set_velocity({0, 0, 30});
    NewLines();
    EnterWith(cow, check);
    EXPECT_EQ(NewLines(), std::vector<std::string>{"overspeed challan"});
}

// On foot there is no vehicle kit: the player is checked, with no speed to read.
TEST_F(SpeedvoilationTicketTest, APlayerWithoutAVehicleGetsNoTicket) {
    GameObject* walker = Mover("FarmOwner", "Player", kFar + Vector3{50, 0, 0});
    game->ActivePlayer = walker;
    walker->GetComponent<Rigidbody>()->set_velocity({0, 0, 30});
    NewLines();
    EnterWith(walker, check);
    EXPECT_EQ(check->targetVehicle.get(), nullptr);
    EXPECT_EQ(NewLines(), (std::vector<std::string>{"overspeed challan", "zzzzzzz"}));
}

}  // namespace
}  // namespace fh::test
