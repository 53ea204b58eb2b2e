/*
 * Checks the rig that cuts between two characters' cameras during a dialogue. A switch shows the
 * other camera at once and fires that character's "Talk" trigger four seconds later; hiding the
 * rig returns to the first camera. The tests act through the IDialogRig interface from inside a
 * frame, then advance the time and read the triggers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HeadlessFixture.h"
#include "level/DialogRig.h"
#include "navigation/InFrame.h"
#include "platform/animation/Animator.h"
#include "story/CharacterDialogSystem.h"

namespace fh::test {
namespace {

class CharacterDialogSystemTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        GameObject* go = Create("TruckDriverDialogSystem");
        primaryCamera = Create("PrimaryCamera", go->transform());
        secondaryCamera = Create("SecondaryCamera", go->transform());
        secondaryCamera->SetActive(false);
        rig = go->AddComponent<CharacterDialogSystem>();
        rig->PrimaryCamera = primaryCamera;
        rig->SecondaryCamera = secondaryCamera;
        rig->PrimaryAnimator = primary = Create("FarmOwner")->AddComponent<Animator>();
        rig->SecondaryAnimator = secondary = Create("Driver")->AddComponent<Animator>();
        driver = Create("Driver")->AddComponent<InFrame>();
    }

    // As the quest manager does when its dialogue moves on, through the rig's interface.
    void SwitchInFrame() {
        IDialogRig* asRig = rig;
        // Handed to the InFrame component, so the call happens while the frame is running and not
        // between frames; the Step below runs that frame.
        driver->action = [asRig] { asRig->SwitchCamera(); };
        Step();
    }
    // Reads the trigger and clears it, so one gesture is reported once and a later look sees only
    // newer ones.
    static bool Talked(Animator* a) {
        bool fired = a->GetTrigger("Talk");
        a->ResetTrigger("Talk");
        return fired;
    }
    bool PrimaryInView() const { return primaryCamera->activeSelf() && !secondaryCamera->activeSelf(); }
    bool SecondaryInView() const { return secondaryCamera->activeSelf() && !primaryCamera->activeSelf(); }

    CharacterDialogSystem* rig = nullptr;
    GameObject* primaryCamera = nullptr;
    GameObject* secondaryCamera = nullptr;
    Animator* primary = nullptr;
    Animator* secondary = nullptr;
    InFrame* driver = nullptr;
};

TEST_F(CharacterDialogSystemTest, EachSwitchCutsToTheOtherWhoTalksFourSecondsLater) {
    SwitchInFrame();
    EXPECT_TRUE(SecondaryInView());
    // 3.95 s and then 0.1 s more bracket the four-second delay from both sides.
    Advance(3.95);
    EXPECT_FALSE(Talked(secondary));
    Advance(0.1);
    EXPECT_TRUE(Talked(secondary));
    EXPECT_FALSE(Talked(primary));
    SwitchInFrame();
    EXPECT_TRUE(PrimaryInView());
    Advance(4.05);
    EXPECT_TRUE(Talked(primary));
    EXPECT_FALSE(Talked(secondary));
}

TEST_F(CharacterDialogSystemTest, TwoSwitchesWithinTheDelayFireBothGestures) {
    SwitchInFrame();
    Advance(2);
    SwitchInFrame();
    EXPECT_TRUE(PrimaryInView());
    // Now about 4.05 s after the first switch but only 2.05 s after the second, so just the
    // secondary's gesture is due. The primary's follows at about 6 s, within the next advance.
    Advance(2.05);
    EXPECT_TRUE(Talked(secondary)) << "the first switch's gesture is not cancelled";
    EXPECT_FALSE(Talked(primary));
    Advance(2);
    EXPECT_TRUE(Talked(primary));
}

TEST_F(CharacterDialogSystemTest, WithNoCameraShownTheSwitchGoesToTheFirst) {
    // Both cameras are now off, so there is no current one to switch away from.
    primaryCamera->SetActive(false);
    SwitchInFrame();
    EXPECT_TRUE(PrimaryInView());
}

TEST_F(CharacterDialogSystemTest, HidingTheRigPutsTheFirstCameraBack) {
    SwitchInFrame();
    ASSERT_TRUE(SecondaryInView());
    rig->gameObject()->SetActive(false);
    EXPECT_TRUE(PrimaryInView());
    rig->gameObject()->SetActive(true);
    SwitchInFrame();
    EXPECT_TRUE(SecondaryInView()) << "shown again, it starts from the first character";
}

// The direct call has no four-second wait: the trigger is set after a single frame.
TEST_F(CharacterDialogSystemTest, PrimaryGestureAtOnce) {
    IDialogRig* asRig = rig;
    driver->action = [asRig] { asRig->TriggerPrimaryAnimator(); };
    Step();
    EXPECT_TRUE(Talked(primary));
    EXPECT_FALSE(Talked(secondary));
}

}  // namespace
}  // namespace fh::test
