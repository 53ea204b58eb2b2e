/*
 * Checks a road barrier that stops the player's vehicle, counts from 10 down to 1 and then lets it
 * go. Entering the zone makes the body kinematic, swaps the crossing objects, hides the controls
 * and lowers the arm; the end of the count, or hiding the barrier, undoes all of that. The Once
 * flag keeps a second entry from starting anything. Held and Released gather the whole visible
 * state, so the tests can check it in one step.
 */
#include "RoadFixture.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Text.h"
#include "story/Barrierstop.h"

namespace fh::test {
namespace {

class BarrierstopTest : public RoadFixture {
protected:
    void SetUp() override {
        RoadFixture::SetUp();
        barrier = Zone<Barrierstop>("FarmRoad/Barrier", {0, 0, 0});
        barrier->isnumber = Create("Number")->AddComponent<Text>();
        barrier->continuebuttonAA = Create("Held");
        barrier->continuebuttonAA->SetActive(false);
        barrier->animalcrossing = Create("CrossingAnimals");
        barrier->animalcrossing->SetActive(false);
        barrier->animalcrossingobject = Create("IdleCrossing");
        arm = Create("Arm")->AddComponent<Animator>();
        barrier->barrier = arm;
        Step();
    }
    Rigidbody* Body(GameObject* go) { return go->GetComponent<Rigidbody>(); }
    std::string Number() const { return barrier->isnumber->text(); }
    // Not simply the opposite of Released: each requires every object and arm flag to be in its
    // place, so a half-finished change fails both.
    bool Held() const {
        return barrier->continuebuttonAA->activeSelf() && barrier->animalcrossing->activeSelf() &&
               !barrier->animalcrossingobject->activeSelf() && !game->AllControls->activeSelf() &&
               arm->GetBool("down") && !arm->GetBool("up");
    }
    bool Released() const {
        return !barrier->continuebuttonAA->activeSelf() && !barrier->animalcrossing->activeSelf() &&
               barrier->animalcrossingobject->activeSelf() && game->AllControls->activeSelf() &&
               !arm->GetBool("down") && arm->GetBool("up");
    }
    Barrierstop* barrier = nullptr;
    Animator* arm = nullptr;
};

TEST_F(BarrierstopTest, ThePlayerIsHeldThroughACountFromTenToOneOnce) {
    EXPECT_TRUE(arm->GetBool("up"));
    EnterWith(truck, barrier);
    const double entered = Now();
    EXPECT_TRUE(Body(truck)->isKinematic());
    EXPECT_TRUE(Held());
    EXPECT_TRUE(barrier->Once);
    EXPECT_EQ(Number(), "");  // the count starts in the next frame
    Step();
    const double counting = Now();
    EXPECT_EQ(Number(), "10");
    // Each number for 2 s, exactly; driving through again changes nothing.
    const char* numbers[] = {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"};
    for (int i = 1; i < 10; ++i) {
        SCOPED_TRACE(numbers[i]);
        // Stops one frame short of the change. For i = 1 that is just before 2 s, where "10" must
        // still show; the Step below brings "9".
        RunTo(counting + 2.0 * i - 1.0 / 60);
        EXPECT_EQ(Number(), numbers[i - 1]);
        Step();
        EXPECT_EQ(Number(), numbers[i]);
        // At this point "6" is showing. The vehicle leaves and enters again, and the remaining
        // numbers must still come on time, so the count was neither restarted nor doubled.
        if (i == 4) {
            Leave(truck);
            EnterWith(truck, barrier);
        }
        EXPECT_TRUE(Body(truck)->isKinematic());
        EXPECT_TRUE(Held());
    }
    RunTo(counting + 20 - 1.0 / 60);
    EXPECT_EQ(Number(), "1");
    EXPECT_TRUE(barrier->gameObject()->activeSelf());
    Step();
    // Ten numbers of 2 s make 20 s, and the count began one frame after the entry.
    EXPECT_NEAR(Now() - entered, 20.0 + 1.0 / 60, 0.03);
    EXPECT_EQ(Number(), "");
    EXPECT_FALSE(Body(truck)->isKinematic());
    EXPECT_TRUE(Released());
    EXPECT_FALSE(barrier->gameObject()->activeSelf()) << "the barrier is gone";
    Leave(truck);
    EnterWith(truck, barrier);
    EXPECT_FALSE(Body(truck)->isKinematic());
}

TEST_F(BarrierstopTest, AnotherTagPassesFreely) {
    EnterWith(cow, barrier);
    Step(3);
    EXPECT_FALSE(barrier->Once);
    EXPECT_FALSE(Body(cow)->isKinematic());
    EXPECT_FALSE(Body(truck)->isKinematic());
    EXPECT_EQ(Number(), "");
    EXPECT_FALSE(barrier->continuebuttonAA->activeSelf());
}

// The vehicle let go is the one driven when the count ends.
TEST_F(BarrierstopTest, TheReleaseIsOfThePlayerActiveAtTheEnd) {
    EnterWith(truck, barrier);
    GameObject* other = Mover("OtherTruck", "Player", kFar + Vector3{30, 0, 0});
    // This truck never enters the barrier, so it is made kinematic by hand; only the release can
    // clear that.
    Body(other)->set_isKinematic(true);
    Advance(5);
    game->ActivePlayer = other;
    // 5 + 16 = 21 s, past the 20 s count and its one-frame start.
    Advance(16);
    EXPECT_FALSE(Body(other)->isKinematic());
    // The truck that was stopped stays kinematic: the release looks up the active player at the
    // end and does not remember who entered.
    EXPECT_TRUE(Body(truck)->isKinematic());
}

// Hidden mid-count, its count is dropped: the player must not stay held for ever.
TEST_F(BarrierstopTest, HiddenDuringTheCountItLetsThePlayerGo) {
    EnterWith(truck, barrier);
    Advance(6);
    ASSERT_TRUE(Held());
    // No frame is run before the checks below, so the release must happen within the SetActive
    // call itself.
    barrier->gameObject()->SetActive(false);
    EXPECT_FALSE(Body(truck)->isKinematic());
    EXPECT_TRUE(Released());
    EXPECT_EQ(Number(), "");
    barrier->gameObject()->SetActive(true);
    Leave(truck);
    EnterWith(truck, barrier);
    EXPECT_FALSE(Body(truck)->isKinematic()) << "once only, even when its count was cut short";
}

}  // namespace
}  // namespace fh::test
