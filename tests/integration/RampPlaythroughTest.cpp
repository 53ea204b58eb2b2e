// The built-in player on the real stunt courses: each course driven with the
// truck's real physics from its start over its jumps to its finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "HeadlessFixture.h"
#include "app/autoplay/RampAutoplay.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "platform/core/GameObject.h"
#include "ramp/RampCourseLine.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"
#include "startup/StoredKeys.h"

namespace fh {
namespace {

using app::RampAutoplay;

class RampPlaythroughTest : public test::HeadlessFixture {
protected:
    // The course driven until the complete or failed window is up, the scene is
    // left, or a limit of play.
    void Drive(int course) {
        keys::RampModeCurrentLevel.Set(course);
        content::RegisterScenes(engine());
        engine().LoadSceneNow(scenes::kRamp);
        ramp = RampModeGameManager::Instance();
        ASSERT_NE(ramp, nullptr);
        const double limit = engine().time().time + 90;
        const uint64_t activations = engine().sceneActivations();
        double traced = 0;
        while (engine().time().time < limit && engine().sceneActivations() == activations &&
               !ramp->LevelCompleteWindow->activeSelf() && !ramp->LevelFailedWindow->activeSelf()) {
            engine().Step();
            autoplay.Tick(engine());
            if (engine().sceneActivations() != activations) break;
            if (getenv("RAMP_TRACE") && engine().time().time > traced) {
                traced += 0.5;
                Vector3 p = ramp->TruckPlayer->transform()->position();
                std::printf("%6.2f  %7.2f %6.2f %7.2f\n", engine().time().time, p.x, p.y, p.z);
            }
        }
    }

    RampModeGameManager* ramp = nullptr;
    app::RampAutoplay autoplay;
};

class EveryCourse : public RampPlaythroughTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryCourse, IsDrivenToItsFinish) {
    const int course = GetParam();
    keys::Coins.Set(0);
    Drive(course);
    EXPECT_TRUE(ramp->LevelCompleteWindow->activeSelf()) << "course " << course;
    EXPECT_FALSE(ramp->LevelFailedWindow->activeSelf());
    EXPECT_EQ(keys::Coins.Get(), ramp->CurrentStats()->CoinReward);
    EXPECT_EQ(autoplay.passedCourses(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ramps, EveryCourse, ::testing::Values(0, 1, 2, 3));

// An attempt still going at the limit is reported stuck once and started over
// through the pause window.
TEST_F(RampPlaythroughTest, ACourseOverItsLimitIsReportedStuckOnceAndRestarted) {
    autoplay.courseLimit = 3.0;
    Drive(0);  // until the restart leaves the attempt
    const uint64_t restarted = engine().sceneActivations();
    for (int i = 0; i < 60; ++i) {
        engine().Step();
        autoplay.Tick(engine());
    }
    EXPECT_EQ(autoplay.stuckCourses(), 1);
    EXPECT_EQ(engine().sceneActivations(), restarted) << "restarted once, and the new attempt runs";
    EXPECT_EQ(engine().activeScene()->buildIndex(), scenes::kRamp);
    const auto lines = TraceLines("autoplay");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ramp level 0 stuck after 3 s"), 1);
}

// A line that leads off the deck: three crashes, then home to the level.
TEST_F(RampPlaythroughTest, ThreeCrashesInARowGoHome) {
    content::RegisterScenes(engine());
    engine().RegisterScene(scenes::kLevel, scenes::kLevelName, [](Scene& s) { s.CreateGameObject("LevelStandIn"); });
    engine().LoadSceneNow(scenes::kRamp);
    int crashes = 0;
    for (int i = 0; i < 60 * 200 && engine().activeScene()->buildIndex() != scenes::kLevel; ++i) {
        if (RampModeGameManager* live = RampModeGameManager::Instance(); live && live->CurrentStats()) {
            // The first aim point swung out over the edge.
            auto* line = live->CurrentStats()->LevelObject->GetComponentInChildren<RampCourseLine>();
            line->AimPoints[0]->transform()->set_position({40, 10, 20});
        }
        engine().Step();
        autoplay.Tick(engine());
        crashes = autoplay.failedCourses();
    }
    EXPECT_EQ(crashes, RampAutoplay::kCrashesBeforeHome);
    EXPECT_EQ(engine().activeScene()->buildIndex(), scenes::kLevel);
    EXPECT_TRUE(engine().log().Contains("ramp: home after 3 crashes on level 0", "autoplay"));
}

}  // namespace
}  // namespace fh
