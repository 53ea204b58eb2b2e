/*
 * Checks that the finish and death volumes report to the manager once per visit and only for the
 * player's truck. Some tests call the trigger methods directly inside one physics step, others
 * move the truck and let the physics world call them. To catch a second report, a test hides the
 * effect of the first by hand and expects it to stay hidden.
 */
#include "RampFixture.h"

#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

class RampVolumesTest : public RampFixture {
protected:
    Collider* TruckCollider() const { return truck->GetComponent<BoxCollider>(); }
};

// Entering, staying and leaving within one physics step report the pass once: the
// victory effect, hidden again after the first report, stays hidden.
TEST_F(RampVolumesTest, TheFinishReportsOnceWhenEnteredStayedInAndLeftInOneStep) {
    keys::Coins.Set(0);
    LoadRamp();
    Step();
    FinishCollider* finish = finishes[0];
    InStep([&] {
        finish->OnTriggerEnter(*TruckCollider());
        // A second report would switch the effect on again, so hiding it here makes a repeat from
        // stay or exit visible.
        finish->VictoryParticles->SetActive(false);
        finish->OnTriggerStay(*TruckCollider());
        finish->OnTriggerExit(*TruckCollider());
    });
    EXPECT_TRUE(finish->Once);
    EXPECT_TRUE(ramp->Won);
    EXPECT_FALSE(finish->VictoryParticles->activeSelf()) << "stay and exit reported nothing more";
    StepUntilShown(ramp->LevelCompleteWindow, 7.0);
    EXPECT_EQ(keys::Coins.Get(), 100);
}

// The same through the physics world: in, three steps inside, out.
TEST_F(RampVolumesTest, TheFinishReportsOnceThroughThePhysicsWorld) {
    LoadRamp();
    Step();
    FinishCollider* finish = finishes[0];
    truck->transform()->set_position(CourseFinish(0));
    StepPhysics(1);
    ASSERT_TRUE(finish->Once);
    EXPECT_TRUE(finish->VictoryParticles->activeSelf());
    finish->VictoryParticles->SetActive(false);
    StepPhysics(3);
    // The start lies 60 units from the finish, well clear of its box, so the next steps bring the
    // exit.
    truck->transform()->set_position(CourseStart(0));
    StepPhysics(2);
    EXPECT_FALSE(finish->VictoryParticles->activeSelf());
}

// Only the player's colliders count, for both volumes.
TEST_F(RampVolumesTest, OtherCollidersPassThroughBothVolumes) {
    LoadRamp();
    Step();
    // The tag is the only thing changed; the same moves with the tag "Player" trigger both volumes
    // in other tests.
    truck->set_tag("Untagged");
    truck->transform()->set_position(CourseFinish(0));
    StepPhysics(2);
    truck->transform()->set_position(deaths[0]->transform()->position());
    StepPhysics(2);
    EXPECT_FALSE(finishes[0]->Once);
    EXPECT_FALSE(deaths[0]->Once);
    EXPECT_FALSE(ramp->Won);
    EXPECT_FALSE(ramp->Fader->activeSelf());
}

TEST_F(RampVolumesTest, TheDeathVolumeReportsOnce) {
    LoadRamp();
    Step();
    DeathCollider* death = deaths[0];
    InStep([&] {
        death->OnTriggerEnter(*TruckCollider());
        ramp->Fader->SetActive(false);
        death->OnTriggerStay(*TruckCollider());
        death->OnTriggerExit(*TruckCollider());
    });
    EXPECT_TRUE(death->Once);
    EXPECT_FALSE(ramp->Fader->activeSelf()) << "stay and exit reported nothing more";
    // The fail window is still waiting on its delay: hiding the fader by hand did not cancel the
    // first report.
    EXPECT_TRUE(ramp->IsInvoking("FailLevel"));
}

}  // namespace
}  // namespace fh::test
