/*
 * Plays the ramp mode through its manager: launch from the stored keys, pass, fail, pause, the
 * window buttons and the rewarded video. Keys are set before LoadRamp, and one Step after it the
 * course has been launched. Passes and fails mostly come from moving the truck into a volume,
 * while button calls run inside a frame through InFrame. Results are read from active flags,
 * stored values and the fakes' call records. The delays run in scaled time, so they stand still
 * while the time scale is 0.
 */
#include "RampFixture.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "startup/StoredKeys.h"

namespace fh::test {
namespace {

// The slack for delay checks: a delay that runs out between two frames is seen only at the next
// one.
constexpr double kFrame = 1.0 / 60;

bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

class RampModeTest : public RampFixture {
protected:
    // The truck driven into course c's finish volume, reported in that physics step.
    double PassCourse(int c) {
        // Moving the truck reports nothing by itself; the physics step finds the overlap and calls
        // the volume. The time returned is the base the delays are measured from.
        truck->transform()->set_position(CourseFinish(c));
        StepPhysics(1);
        return Now();
    }
    // The death volume lies 30 units past the finish and both are 8 deep, so the truck touches
    // this one alone. Both hang under the course's LevelObject, so c has to be the launched
    // course.
    double FailCourse(int c) {
        truck->transform()->set_position(deaths[static_cast<size_t>(c)]->transform()->position());
        StepPhysics(1);
        return Now();
    }
    int Shown(const std::vector<GameObject*>& objects) const {
        int n = 0;
        for (GameObject* go : objects) n += go->activeSelf() ? 1 : 0;
        return n;
    }
};

// The fixture builds the truck inactive at (-500, 0, -500) and every LevelObject and animal
// inactive, so whatever is found active or moved here was done by the launch.
TEST_F(RampModeTest, AFreshStoreLaunchesCourseZeroWithItsAnimalAndTheTruckAtItsStart) {
    keys::Coins.Set(0);
    LoadRamp();
    Step();
    EXPECT_EQ(RampModeGameManager::Instance(), ramp);
    EXPECT_EQ(ramp->CurrentLevel, 0);
    EXPECT_TRUE(stats[0]->LevelObject->activeSelf());
    for (size_t c = 1; c < stats.size(); ++c) EXPECT_FALSE(stats[c]->LevelObject->activeSelf()) << "course " << c;
    EXPECT_TRUE(ramp->DecoyAnimals[0]->activeSelf());
    EXPECT_FALSE(ramp->DecoyAnimals[1]->activeSelf());
    EXPECT_TRUE(truck->activeSelf());
    EXPECT_TRUE(Near(truck->transform()->position(), CourseStart(0)));
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"HideBanner", "ShowSmartBanner"}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(RampModeTest, TheDeveloperSwitchLaunchesWithoutTheBanner) {
    // The switch has to be set before the scene wakes, because the launch that would show the
    // banner is over after the first Step.
    LoadRamp(5, [this] { ramp->DeveloperOverride = true; });
    Step();
    EXPECT_TRUE(stats[0]->LevelObject->activeSelf());
    EXPECT_TRUE(ads->calls.empty());
}

struct StoredCase {
    int stored;
    int launched;
    bool warned;
};

class StoredCourse : public RampModeTest, public ::testing::WithParamInterface<StoredCase> {};

// The fixture has five courses: 4 is the last, 5 the first past the list.
TEST_P(StoredCourse, LaunchesTheStoredCourseAndWrapsOneOutsideTheListToZero) {
    const StoredCase c = GetParam();
    // Stored before the load, since the launch reads it; a value set after the first Step would
    // not change the course being played.
    keys::RampModeCurrentLevel.Set(c.stored);
    LoadRamp();
    Step();
    EXPECT_EQ(ramp->CurrentLevel, c.launched);
    EXPECT_TRUE(stats[static_cast<size_t>(c.launched)]->LevelObject->activeSelf());
    // The fixture gives course c animal c % 3, so course 4 must show animal 1.
    EXPECT_TRUE(ramp->DecoyAnimals[static_cast<size_t>(c.launched % 3)]->activeSelf());
    EXPECT_TRUE(Near(truck->transform()->position(), CourseStart(c.launched)));
    const std::string warning = "stored RampModeCurrentLevel " + std::to_string(c.stored) + " is not a course";
    EXPECT_EQ(Logged(warning), c.warned);
    EXPECT_EQ(keys::RampModeCurrentLevel.Get(), c.stored) << "only NextLevel writes the stored course";
}

INSTANTIATE_TEST_SUITE_P(Table, StoredCourse,
                         ::testing::Values(StoredCase{2, 2, false}, StoredCase{4, 4, false}, StoredCase{5, 0, true},
                                           StoredCase{-1, 0, true}, StoredCase{1000, 0, true}),
                         [](const auto& info) {
                             // Test names may not contain a minus sign, so -1 becomes Minus1.
                             const int s = info.param.stored;
                             return s < 0 ? "Minus" + std::to_string(-s) : "Stored" + std::to_string(s);
                         });

TEST_F(RampModeTest, AnAnimalNumberOutsideTheDecoysWarnsAndTheCourseStillPlays) {
    keys::RampModeCurrentLevel.Set(1);
    LoadRamp(5, [this] { stats[1]->AnimalNumber = 3; });  // three decoys: 3 is the first past them
    Step();
    EXPECT_TRUE(Logged("course 1 AnimalNumber 3 is not one of the 3 DecoyAnimals"));
    EXPECT_EQ(ramp->DecoyAnimals.size(), 3u);
    for (const auto& animal : ramp->DecoyAnimals) EXPECT_FALSE(animal->activeSelf());
    EXPECT_TRUE(stats[1]->LevelObject->activeSelf());
    EXPECT_TRUE(truck->activeSelf());
    const double at = PassCourse(1);
    // StepUntilShown returns -1 when the window never shows, so this one comparison catches both a
    // window that is too early and one that is missing.
    EXPECT_GE(StepUntilShown(ramp->LevelCompleteWindow, 7.0), at + RampModeGameManager::kCompleteDelay - 1e-6);
}

TEST_F(RampModeTest, NoCoursesIsAnErrorAndNothingIsLaunched) {
    keys::Coins.Set(0);
    LoadRamp(0);
    Step();
    EXPECT_TRUE(Logged("LevelStats is empty; no course to launch"));
    EXPECT_FALSE(truck->activeSelf());
    EXPECT_EQ(ramp->CurrentStats(), nullptr);
    // A pass reported without a course must be survived and pay nothing. The wait that follows
    // only lets the delay run out; whether the window shows is left open.
    InFrame([this] { ramp->GameOver(true); });
    StepUntilShown(ramp->LevelCompleteWindow, 7.0);
    EXPECT_EQ(keys::Coins.Get(), 0) << "no course, no coins";
}

TEST_F(RampModeTest, APassShowsItsEffectsAtOnceTheFaderAtFiveSecondsAndPaysAtSixAndAHalf) {
    keys::Coins.Set(40);
    keys::RampModeCurrentLevel.Set(2);
    LoadRamp();
    Step();
    const double at = PassCourse(2);
    EXPECT_TRUE(ramp->Won);
    EXPECT_TRUE(ramp->CelebrationParticles->activeSelf());
    EXPECT_TRUE(ramp->WinSound->activeSelf());
    EXPECT_TRUE(finishes[2]->VictoryParticles->activeSelf());
    EXPECT_FALSE(finishes[2]->ColliderParticles->activeSelf());
    EXPECT_FALSE(ramp->Fader->activeSelf());
    // The fader must not show before its delay is over, nor more than one frame after it. The 1e-6
    // takes up rounding in the summed frame times. The limit of 6 seconds leaves room past the
    // delay, so a late fader is measured rather than missed.
    const double faded = StepUntilShown(ramp->Fader, 6.0);
    EXPECT_GE(faded, at + RampModeGameManager::kFaderDelay - 1e-6);
    EXPECT_LT(faded, at + RampModeGameManager::kFaderDelay + kFrame + 1e-6);
    EXPECT_FALSE(ramp->LevelCompleteWindow->activeSelf());
    EXPECT_EQ(keys::Coins.Get(), 40) << "nothing paid before the window";
    const double completed = StepUntilShown(ramp->LevelCompleteWindow, 2.0);
    EXPECT_GE(completed, at + RampModeGameManager::kCompleteDelay - 1e-6);
    EXPECT_LT(completed, at + RampModeGameManager::kCompleteDelay + kFrame + 1e-6);
    // Course 2 pays 100 * (2 + 1) = 300, which takes the stored 40 coins to 340.
    EXPECT_EQ(ramp->LevelRewardCoinText->text(), "300");
    EXPECT_EQ(keys::Coins.Get(), 340);
    EXPECT_FALSE(ramp->Fader->activeSelf());
    // The count goes up by one from 0 even though course 2 was played; it does not jump to the
    // number of the course.
    EXPECT_EQ(keys::RampModeUnlockedLevels.Get(), 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    Advance(20);
    EXPECT_EQ(keys::Coins.Get(), 340) << "paid once";
}

TEST_F(RampModeTest, AFailFadesAtOnceShowsTheWindowAtOneAndAHalfSecondsAndPaysNothing) {
    keys::Coins.Set(40);
    LoadRamp();
    Step();
    const double at = FailCourse(0);
    EXPECT_TRUE(ramp->Fader->activeSelf());
    EXPECT_FALSE(ramp->Won);
    const double failed = StepUntilShown(ramp->LevelFailedWindow, 3.0);
    EXPECT_GE(failed, at + RampModeGameManager::kFailDelay - 1e-6);
    EXPECT_LT(failed, at + RampModeGameManager::kFailDelay + kFrame + 1e-6);
    EXPECT_FALSE(ramp->Fader->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // Gives a wrongly scheduled completion time to appear after the fail window.
    Advance(10);
    EXPECT_FALSE(ramp->LevelCompleteWindow->activeSelf());
    EXPECT_EQ(keys::Coins.Get(), 40);
    EXPECT_EQ(keys::RampModeUnlockedLevels.Get(), 0);
}

TEST_F(RampModeTest, ADeathAfterAPassIsIgnoredAndASecondPassPaysNothingMore) {
    keys::Coins.Set(0);
    LoadRamp();
    Step();
    PassCourse(0);
    // Long enough for the pass to settle but short of kFaderDelay. Past that delay the pass itself
    // would show the fader, and the check below could no longer tell whether the death did.
    Advance(1);
    FailCourse(0);
    EXPECT_FALSE(ramp->Fader->activeSelf()) << "the death changed nothing";
    // Called on the manager directly because the finish volume reports only once. Paying twice
    // would leave 200 coins instead of 100.
    InStep([this] { ramp->GameOver(true); });  // another finish volume reached
    StepUntilShown(ramp->LevelCompleteWindow, 7.0);
    EXPECT_TRUE(ramp->LevelCompleteWindow->activeSelf());
    EXPECT_FALSE(ramp->LevelFailedWindow->activeSelf());
    EXPECT_EQ(keys::Coins.Get(), 100);
    EXPECT_EQ(keys::RampModeUnlockedLevels.Get(), 1);
}

TEST_F(RampModeTest, PausingHoldsTheDelaysUntilResumed) {
    LoadRamp();
    Step();
    const double at = PassCourse(0);
    InFrame([this] { ramp->Pause(); });
    EXPECT_TRUE(ramp->PauseWindow->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Longer than kFaderDelay, so the fader would be showing by now if the delay ran in real time.
    Advance(10);
    EXPECT_FALSE(ramp->Fader->activeSelf()) << "held in scaled time";
    // Drops the launch's own banner calls so that the comparison after Resume sees only what
    // Resume did.
    ads->calls.clear();
    InFrame([this] { ramp->Resume(); });
    EXPECT_FALSE(ramp->PauseWindow->activeSelf());
    EXPECT_EQ(ads->calls, (std::vector<std::string>{"HideBanner", "ShowSmartBanner"}));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    // Waiting works only after Resume: the limit in StepUntilShown is in scaled time, which does
    // not move at time scale 0, so the loop would not end during the pause.
    EXPECT_GE(StepUntilShown(ramp->Fader, 6.0), at + RampModeGameManager::kFaderDelay - 1e-6);
    EXPECT_EQ(sounds->Count("click"), 2);
}

// Five passes with MaximumLevels 4: course 0, 1, 2, 3 and 0 again, each next course
// reached through NextLevel's reload of the scene.
TEST_F(RampModeTest, FivePassesCycleTheCoursesAndUnlockUpToTheMaximum) {
    // The next course is (course + 1) % 4: after course 3 comes 0, and the fixture's fifth course
    // is never reached. The unlocked count rises with each pass and stops at 4, so the fifth pass
    // leaves it there.
    const int expectedNext[] = {1, 2, 3, 0, 1};
    const int expectedUnlocked[] = {1, 2, 3, 4, 4};
    LoadRamp();
    Step();
    for (int pass = 0; pass < 5; ++pass) {
        const int course = ramp->CurrentLevel;
        EXPECT_EQ(course, pass % 4) << "pass " << pass;
        PassCourse(course);
        StepUntilShown(ramp->LevelCompleteWindow, 7.0);
        ASSERT_TRUE(ramp->LevelCompleteWindow->activeSelf()) << "pass " << pass;
        EXPECT_EQ(keys::RampModeUnlockedLevels.Get(), expectedUnlocked[pass]) << "pass " << pass;
        // The reload leads to the same build index, so only the count of activations can tell the
        // new scene from the old one.
        const uint64_t before = engine().sceneActivations();
        InFrame([this] { ramp->NextLevel(); });
        EXPECT_EQ(keys::RampModeCurrentLevel.Get(), expectedNext[pass]) << "pass " << pass;
        EXPECT_TRUE(ramp->Loader->activeSelf());
        // Building the scene again refills ramp, stats and the other fixture pointers, and the
        // extra frame at the end lets the new manager launch. The next pass therefore works on the
        // new objects.
        StepUntilReloaded(before);
        ASSERT_NE(engine().sceneActivations(), before) << "the scene was reloaded";
        EXPECT_EQ(ActiveBuildIndex(), scenes::kRamp);
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the reloaded scene runs";
        EXPECT_TRUE(stats[static_cast<size_t>(expectedNext[pass])]->LevelObject->activeSelf());
    }
}

TEST_F(RampModeTest, RestartReloadsTheSameCourse) {
    keys::RampModeCurrentLevel.Set(3);
    LoadRamp();
    Step();
    FailCourse(3);
    StepUntilShown(ramp->LevelFailedWindow, 3.0);
    const uint64_t before = engine().sceneActivations();
    InFrame([this] { ramp->Restart(); });
    // These checks come before the reload because Build then replaces ads, sounds and loading with
    // new objects whose records start empty.
    EXPECT_EQ(ads->Count("HideBanner"), 2) << "at the start and at the restart";
    EXPECT_EQ(sounds->Count("click"), 1);
    EXPECT_EQ(loading->DefaultSceneIndex, scenes::kRamp);
    StepUntilReloaded(before);
    EXPECT_EQ(ActiveBuildIndex(), scenes::kRamp);
    EXPECT_EQ(ramp->CurrentLevel, 3);
    EXPECT_TRUE(stats[3]->LevelObject->activeSelf());
}

TEST_F(RampModeTest, HomeLoadsTheOpenWorldLevelNotTheMenu) {
    LoadRamp();
    Step();
    InFrame([this] { ramp->Pause(); });
    InFrame([this] { ramp->Home(); });
    // The fixture set this index to the ramp scene, so finding the level scene here shows that
    // Home changed it before the loader switched.
    EXPECT_EQ(loading->DefaultSceneIndex, scenes::kLevel);
    EXPECT_EQ(ads->Count("HideBanner"), 2);
    EXPECT_EQ(sounds->Count("click"), 2);
    // After this the fixture's pointers still refer to the ramp scene that was left, so only the
    // engine and the stored keys are read.
    StepUntilLoaded(scenes::kLevel);
    EXPECT_EQ(ActiveBuildIndex(), scenes::kLevel);
    EXPECT_EQ(keys::RampModeCurrentLevel.Get(), 0) << "home keeps the stored course";
}

struct VideoCase {
    bool available;
    // The text "added" selects RewardedCoinsAddedWindow; any other text selects
    // RewardedVideoNotAvailableWindow.
    const char* window;
    int coins;  // after the ad service runs the reward
};

class RewardedVideo : public RampModeTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideo, ShowsTheVideoWithItsWindowOrSaysThereIsNone) {
    const VideoCase c = GetParam();
    keys::Coins.Set(10);
    LoadRamp();
    Step();
    ads->rewardedReady = c.available;
    InFrame([this] { ramp->OnClickRewardedVideo(); });
    GameObject* window = std::string(c.window) == "added" ? ramp->RewardedCoinsAddedWindow.get()
                                                          : ramp->RewardedVideoNotAvailableWindow.get();
    GameObject* other = window == ramp->RewardedCoinsAddedWindow.get() ? ramp->RewardedVideoNotAvailableWindow.get()
                                                                       : ramp->RewardedCoinsAddedWindow.get();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_FALSE(other->activeSelf());
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), c.available ? 1 : 0);
    EXPECT_EQ(keys::Coins.Get(), 10) << "the coins come with the reward";
    // The fake holds the reward back until the test runs it, which separates showing the window
    // from paying. Paid coins are 10 + 250 = 260; without a video there is no reward to run and
    // the 10 stay.
    if (ads->pendingReward) InFrame([this] { ads->pendingReward(); });
    EXPECT_EQ(keys::Coins.Get(), c.coins);
    InFrame([this, c] {
        if (c.available) ramp->CloseRewardedCoinsAddedWindow();
        else ramp->CloseRewardedNotAvailableWindow();
    });
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(sounds->Count("click"), 2);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardedVideo,
                         ::testing::Values(VideoCase{true, "added", 260}, VideoCase{false, "none", 10}),
                         [](const auto& info) { return info.param.available ? "Available" : "NotAvailable"; });

TEST_F(RampModeTest, TheDeveloperSwitchOffersNoVideo) {
    LoadRamp(5, [this] { ramp->DeveloperOverride = true; });
    Step();
    // A video is ready, so only the developer switch can be what holds it back. The click still
    // sounds.
    ads->rewardedReady = true;
    InFrame([this] { ramp->OnClickRewardedVideo(); });
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 0);
    EXPECT_FALSE(ramp->RewardedCoinsAddedWindow->activeSelf());
    EXPECT_FALSE(ramp->RewardedVideoNotAvailableWindow->activeSelf());
    EXPECT_EQ(sounds->Count("click"), 1);
}

}  // namespace
}  // namespace fh::test
