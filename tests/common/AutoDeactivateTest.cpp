#include "HeadlessFixture.h"
#include "common/AutoDeactivate.h"

namespace fh::test {
namespace {

class AutoDeactivateTest : public HeadlessFixture {
protected:
    // Set up hidden, as a scene would have it before it wakes, then shown.
    GameObject* Timed(float seconds) {
        GameObject* go = Create("Notice");
        go->SetActive(false);
        go->AddComponent<AutoDeactivate>()->DeactiveTime = seconds;
        go->SetActive(true);
        return go;
    }
    // Scaled seconds from now until the object is hidden (-1: still shown after 10 s).
    double TimeUntilHidden(GameObject* go) {
        double from = engine().time().time;
        for (int i = 0; i < 600 && go->activeSelf(); ++i) Step();
        return go->activeSelf() ? -1 : engine().time().time - from;
    }
};

TEST_F(AutoDeactivateTest, HidesItsObjectAfterItsTimeAndAgainAfterEachNewShowing) {
    GameObject* notice = Timed(1.0f);
    EXPECT_NEAR(TimeUntilHidden(notice), 1.0, 1e-6);
    Step(30);
    notice->SetActive(true);
    EXPECT_NEAR(TimeUntilHidden(notice), 1.0, 1e-6) << "the time counts from the new showing";
}

TEST_F(AutoDeactivateTest, ZeroSecondsHidesItOnALaterFrameNotTheOneItWasShownIn) {
    GameObject* notice = Timed(0.0f);
    Step();
    EXPECT_FALSE(notice->activeSelf());
    notice->SetActive(true);
    EXPECT_TRUE(notice->activeSelf());
    Step();
    EXPECT_FALSE(notice->activeSelf());
}

}  // namespace
}  // namespace fh::test
