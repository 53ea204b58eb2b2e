/*
 * Tests the two screens that cover a load. The splash steps through its texts on a timer, asks for
 * the ad banner and finally loads the next scene asynchronously; the Loading component loads a
 * scene by index and copies the progress to a bar. The loading tests hold one scene's load open
 * with a shared flag, so its progress can be read halfway.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "StartupTestSupport.h"
#include "content/startup/StartupScenes.h"
#include "platform/core/FindObjects.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "startup/Loading.h"
#include "startup/SplashScript.h"

using namespace fh;

namespace {

class SplashTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine().RegisterScene(1, "Splash", content::BuildSplashScene);
        RegisterMarkerScene(2, "Intro");
    }
    std::string Progress() { return UI::Find("Canvas/ProgressText")->GetComponent<Text>()->text(); }
};

// One text change, with the text expected just before and just after it.
struct SplashStep {
    double at;  // seconds after the splash starts
    const char* before;
    const char* after;
};

TEST_F(SplashTest, ProgressTextsChangeAtTwoFiveAndSevenSeconds) {
    Time::set_timeScale(0.25f);  // whatever the scene before left behind
    engine().LoadSceneNow(1);
    Step();  // the splash starts: 0 s
    EXPECT_EQ(Progress(), "INITIALIZING Game Assets");
    // The splash has to restore the normal scale: at 0.25, a scaled wait of two seconds would take
    // eight.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    const SplashStep steps[] = {
        {2, "INITIALIZING Game Assets", "Loading Tracks"},
        {5, "Loading Tracks", "Combining Game Assets"},
        {7, "Combining Game Assets", "Varuvi Reva Voza START"},
    };
    double now = 0;
    for (const SplashStep& s : steps) {
        // Moves to 0.05 s before the change, then 0.05 s past it: 1.95 s and 2.05 s for the first
        // step, then 5 - 0.05 - 2.05 = 2.90 s more to reach 4.95 s.
        Advance(s.at - 0.05 - now);
        EXPECT_EQ(Progress(), s.before) << "just before " << s.at << " s";
        EXPECT_EQ(FindObjectOfType<SplashScript>()->load(), nullptr) << "no load before 7 s";
        Advance(0.1);
        now = s.at + 0.05;
        // At 7 s the scene switch begins and the text object may already be gone, so the last text
        // is looked up in the log after the loop.
        if (s.at < 7) {
            EXPECT_EQ(Progress(), s.after) << "just after " << s.at << " s";
        }
    }
    EXPECT_TRUE(engine().log().Contains("Varuvi Reva Voza START", "ui")) << "the last text was shown before the switch";
}

TEST_F(SplashTest, LastStepLoadsTheNamedSceneAsynchronously) {
    engine().LoadSceneNow(1);
    Advance(7.01);
    auto* splash = FindObjectOfType<SplashScript>();
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->load(), nullptr);
    // Shared ownership keeps the operation readable after the scene switch; the raw `splash`
    // pointer must not be used once the frames below have run.
    std::shared_ptr<AsyncOperation> op = splash->load();
    Step(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(ActiveIndex(), 2) << "the splash goes as soon as the load completes, not a second later";
}

TEST_F(SplashTest, AsksTheAdServiceForTheBannerWhenItStarts) {
    engine().LoadSceneNow(1);
    Step();
    EXPECT_TRUE(engine().log().Contains("ShowSmartBanner", "ads"));
}

// A loader with a scene whose load waits on the test, so progress can be seen.
class LoadingTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        RegisterMarkerScene(4, "Level");
        // The load task holds its own share of the flag, so the flag stays valid however long the
        // task runs.
        auto release = release_;
        engine().RegisterScene(5, "Ramps", [release](Scene& s) {
            s.CreateGameObject("RampsRoot");
            // Reports one half, then waits until a test sets the flag. The test goes on stepping
            // frames meanwhile, so progress stays observable.
            s.AddLoadTask([release](LoadProgress& p) {
                p.Report(0.5f);
                while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        });
    }
    // The flag is set before the base teardown, because a test that failed early would otherwise
    // leave the task waiting forever.
    void TearDown() override {
        *release_ = true;
        StartupFixture::TearDown();
    }
    Loading* AddLoader(bool loadDefault) {
        GameObject* go = Create("Loader");
        // Inactive while it is put together, so the component does not start before its index,
        // mode and bar are set.
        go->SetActive(false);
        bar_ = Create("Bar")->AddComponent<Image>();
        bar_->set_fillAmount(0);
        auto* loading = go->AddComponent<Loading>();
        loading->DefaultSceneIndex = 4;
        loading->LoadDefaultScene = loadDefault;
        loading->LoadingFiller = bar_;
        return loading;
    }
    std::shared_ptr<std::atomic<bool>> release_ = std::make_shared<std::atomic<bool>>(false);
    Image* bar_ = nullptr;
};

TEST_F(LoadingTest, InitiateLoadingWithAnIndexLoadsThatSceneAndFillsTheBar) {
    Loading* loading = AddLoader(false);
    loading->gameObject()->SetActive(true);
    Step();
    EXPECT_FALSE(loading->IsLoading);
    loading->InitiateLoading(5);
    ASSERT_TRUE(loading->IsLoading);
    ASSERT_TRUE(StepUntil([&] { return loading->LoaderSync->progress() >= 0.5f; }));
    // One more frame lets the loader copy the progress it has reached into the bar.
    Step();
    EXPECT_FLOAT_EQ(bar_->fillAmount(), loading->LoaderSync->progress());
    EXPECT_GT(bar_->fillAmount(), 0.0f);
    *release_ = true;
    ASSERT_TRUE(StepUntil([&] { return ActiveIndex() == 5; })) << "index 5, not the default 4";
}

TEST_F(LoadingTest, ShowingALoaderLoadsTheIndexSetJustBefore) {
    Loading* loading = AddLoader(true);
    // Five frames with LoadDefaultScene set show that the load waits for activation, not for the
    // flag alone.
    Step(5);
    EXPECT_FALSE(loading->IsLoading) << "a hidden loader does nothing";
    loading->DefaultSceneIndex = 4;
    loading->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(ActiveIndex(), 4);
}

}  // namespace
