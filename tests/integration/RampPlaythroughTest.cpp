// The built-in player on the real stunt courses: each course driven with the
// truck's real physics from its start over its jumps to its finish.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "HeadlessFixture.h"
#include "app/autoplay/RampAutoplay.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "platform/core/GameObject.h"
#include "ramp/RampLevelStats.h"
#include "ramp/RampModeGameManager.h"
#include "startup/StoredKeys.h"

namespace fh {
namespace {

class RampPlaythroughTest : public test::HeadlessFixture {
protected:
    // The course driven until the complete or failed window is up, or a limit of play.
    void Drive(int course) {
        keys::RampModeCurrentLevel.Set(course);
        content::RegisterScenes(engine());
        engine().LoadSceneNow(scenes::kRamp);
        ramp = RampModeGameManager::Instance();
        ASSERT_NE(ramp, nullptr);
        const double limit = engine().time().time + 90;
        double traced = 0;
        while (engine().time().time < limit && !ramp->LevelCompleteWindow->activeSelf() &&
               !ramp->LevelFailedWindow->activeSelf()) {
            engine().Step();
            autoplay.Tick(engine());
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

}  // namespace
}  // namespace fh
