#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "level/LevelFixture.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "startup/StoredKeys.h"
#include "story/CutsceneLoader.h"

namespace fh::test {
namespace {

// The intro scene as the content makes it: the cutscene's objects and timeline,
// the skip button bound to the loader, a hidden loading screen, and an ad service
// that records the banner calls.
class CutsceneLoaderTest : public HeadlessFixture {
protected:
    // Builds the scene and runs its first frame; returns the time the loader started.
    double Build(float loadAfter) {
        ads = Create("AdsManager")->AddComponent<FakeAds>();
        GameObject* go = Create("CutsceneLoader");
        loader = go->AddComponent<CutsceneLoader>();
        loader->LoadAfterTime = loadAfter;
        loader->Loader = Create("Loader");
        loader->Loader->SetActive(false);
        loader->CutSceneObjects = Create("CutSceneObjects");
        loader->CutSceneObjects->SetActive(false);
        director = loader->CutSceneObjects->AddComponent<PlayableDirector>();
        director->set_duration(loadAfter);
        director->set_playOnAwake(true);
        loader->director = director;
        GameObject* skip = Create("SkipButton");
        skip->AddComponent<Button>()->Bind(loader, "SkipButtonFunction");
        skip->SetActive(false);
        loader->SkipButton = skip;
        Step();
        return engine().time().time;
    }
    // Whole frames until the scaled time is one frame short of `t`.
    void RunToJustBefore(double t) {
        while (engine().time().time + 1.0 / 60 + 1e-6 < t) Step();
    }
    bool Loading() const { return loader->Loader->activeSelf(); }

    FakeAds* ads = nullptr;
    CutsceneLoader* loader = nullptr;
    PlayableDirector* director = nullptr;
};

TEST_F(CutsceneLoaderTest, TheFirstRunHasNoSkipAndEveryLaterRunOffersIt) {
    ASSERT_EQ(keys::CutScenePlayed.Get(), 0);
    Build(20);
    EXPECT_TRUE(loader->CutSceneObjects->activeSelf());
    EXPECT_FALSE(loader->SkipButton->activeSelf());
    EXPECT_EQ(keys::CutScenePlayed.Get(), 1);
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        Restart();
        Build(20);
        EXPECT_TRUE(loader->SkipButton->activeSelf()) << "from the start";
        EXPECT_EQ(keys::CutScenePlayed.Get(), 1);
    }
}

// The load comes exactly at LoadAfterTime; the banner goes at 137.4052 s from the
// start whether the intro ends before or after that.
TEST_F(CutsceneLoaderTest, TheNextSceneLoadsOnTimeAndTheBannerGoesLate) {
    struct Case {
        float loadAfter;
        std::vector<std::string> banner;  // the ad calls in order, by the end
    };
    const Case cases[] = {
        {20, {"ShowSmartBanner", "ShowSmartBanner", "HideBanner"}},
        {150, {"ShowSmartBanner", "HideBanner", "ShowSmartBanner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("LoadAfterTime " + std::to_string(c.loadAfter));
        Restart();
        const double started = Build(c.loadAfter);
        EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowSmartBanner"});
        // The two moments in the order they come, each checked a frame before and on it.
        struct Moment {
            double at;
            bool load;
        };
        std::vector<Moment> moments{{c.loadAfter, true}, {CutsceneLoader::kBannerHideTime, false}};
        if (moments[1].at < moments[0].at) std::swap(moments[0], moments[1]);
        for (const Moment& m : moments) {
            SCOPED_TRACE(m.load ? "the load" : "the banner's end");
            const int hidden = ads->Count("HideBanner");
            RunToJustBefore(started + m.at);
            EXPECT_EQ(Loading(), !m.load && moments[0].load);
            EXPECT_EQ(ads->Count("HideBanner"), hidden);
            Step();
            EXPECT_EQ(Loading(), m.load || moments[0].load);
            EXPECT_EQ(ads->Count("HideBanner"), hidden + (m.load ? 0 : 1));
        }
        EXPECT_TRUE(loader->CutSceneObjects->activeSelf()) << "the intro stays up under the loading screen";
        Advance(20);
        EXPECT_EQ(ads->calls, c.banner);
    }
}

// Skipped, it loads at once; the scheduled load later does nothing at all.
TEST_F(CutsceneLoaderTest, ASkipBeforeTheTimeMakesTheScheduledLoadDoNothing) {
    Build(20);
    Restart();
    const double started = Build(20);
    ASSERT_TRUE(loader->SkipButton->activeSelf());
    Advance(5);
    ASSERT_TRUE(UI::Press("SkipButton"));
    Step();
    EXPECT_TRUE(loader->SkipPressed);
    EXPECT_TRUE(Loading());
    EXPECT_FALSE(loader->CutSceneObjects->activeSelf());
    loader->Loader->SetActive(false);  // to see whether anything shows it again
    RunToJustBefore(started + 20);
    Step(2);
    EXPECT_FALSE(Loading());
    EXPECT_EQ(ads->calls, std::vector<std::string>{"ShowSmartBanner"});
}

TEST_F(CutsceneLoaderTest, StopHoldsTheTimelineAndStartResumesItWhereItWas) {
    Build(20);
    Advance(3);
    loader->Invoke("StopTimeline", 0);
    Step();
    const double held = director->time();
    Advance(2);
    EXPECT_DOUBLE_EQ(director->time(), held);
    loader->Invoke("StartTimeline", 0);
    Step();
    EXPECT_DOUBLE_EQ(director->rootSpeed(), 1);
    Advance(1);
    EXPECT_NEAR(director->time(), held + 1, 0.05);
}

}  // namespace
}  // namespace fh::test
