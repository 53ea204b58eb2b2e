#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "NavFixture.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavBakeJob.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshFile.h"

namespace fh::test {
namespace {

constexpr int kLevel = 4;
constexpr int kMenu = 3;

class NavMeshSceneLoadTest : public NavFixture {
protected:
    void SetUp() override {
        NavFixture::SetUp();
        engine().RegisterScene(kLevel, "Level", [this](Scene& s) { BuildWalledGround(&s); });
        engine().RegisterScene(kMenu, "Menu", [](Scene& s) { s.CreateGameObject("Title"); });
    }

    bool LevelAnswers() {
        NavMeshPath path;
        return NavMesh::CalculatePath({-6, 0, 5}, {6, 0, 5}, NavMesh::AllAreas, path) &&
               path.status == NavMeshPathStatus::PathComplete;
    }

    // Steps frames until the load has done all but switching; the bake runs on a
    // worker, so this waits for it rather than for a number of frames.
    void StepUntilReady(AsyncOperation& op) {
        for (int i = 0; i < 20000 && op.progress() < 0.9f; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
};

TEST_F(NavMeshSceneLoadTest, AsyncLoadBakesOnAWorkerAndAnswersOnceActive) {
    scene();  // an empty scene is active while the level loads
    auto op = engine().LoadSceneAsync(kLevel);
    op->allowSceneActivation = false;
    StepUntilReady(*op);
    ASSERT_FLOAT_EQ(op->progress(), 0.9f) << "the load waits with its bake done";
    EXPECT_FALSE(op->isDone());
    EXPECT_FALSE(LevelAnswers()) << "the level's navmesh is not used before the level is active";

    op->allowSceneActivation = true;
    Step();
    ASSERT_TRUE(op->isDone());
    ASSERT_EQ(engine().activeScene()->name(), "Level");
    EXPECT_TRUE(LevelAnswers());
}

TEST_F(NavMeshSceneLoadTest, TheLoadTaskReportsItsProgress) {
    Scene level(kLevel, "Level");
    BuildWalledGround(&level);
    nav->SceneBuilt(level);
    std::vector<Scene::LoadTask> tasks = level.TakeLoadTasks();
    ASSERT_EQ(tasks.size(), 1u);
    LoadProgress progress;
    tasks[0](progress);
    EXPECT_FLOAT_EQ(progress.value(), 1.0f);
    EXPECT_FALSE(nav->hasNavMesh()) << "a scene that never became active does not hand over its navmesh";
}

// A replaced load's bake must not run on to its end in the background.
TEST_F(NavMeshSceneLoadTest, CancelledLoadTaskStopsBeforeItsFirstTileAndKeepsNothing) {
    nav->SetBakedFile("Level", "level.navmesh");
    Scene level(kLevel, "Level");
    BuildWalledGround(&level);
    nav->SceneBuilt(level);
    std::vector<Scene::LoadTask> tasks = level.TakeLoadTasks();
    ASSERT_EQ(tasks.size(), 1u);
    LoadProgress progress;
    progress.Cancel();
    tasks[0](progress);
    EXPECT_FLOAT_EQ(progress.value(), 1.0f) << "the task still finishes";
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "level.navmesh")) << "no bake was kept";

    NavBakeJob job;
    job.settings = nav->settings();
    NavMeshSource::Gather(level, job.geometry);
    job.Run(&progress);
    EXPECT_TRUE(job.done());
    EXPECT_EQ(job.tilesBaked(), 0);
    EXPECT_EQ(job.TakeResult(), nullptr);
}

// Cancelled while the bake runs (from its own progress report, as a load
// replaced between two tiles would be): it stops at the next tile.
TEST_F(NavMeshSceneLoadTest, BakeCancelledBetweenTilesStopsAtTheNextOne) {
    Scene level(kLevel, "Level");
    BuildWalledGround(&level);
    NavGeometry geometry;
    ASSERT_GT(NavMeshSource::Gather(level, geometry), 0);
    NavMeshSettings s = nav->settings();
    s.bakeThreads = 1;  // one worker, so "the next tile" is exact
    NavMeshBuilder builder(geometry, s);
    bool cancel = false;
    auto data = builder.Build([&](float) { cancel = true; }, [&] { return cancel; });
    EXPECT_EQ(data, nullptr) << "no half mesh";
    EXPECT_EQ(builder.tilesBaked(), 1);
    ASSERT_GT(builder.gridWidth() * builder.gridHeight(), 1);
    bool said = false;
    for (const auto& m : builder.messages()) said = said || m.text.find("cancelled after 1 of") != std::string::npos;
    EXPECT_TRUE(said);

    NavMeshBuilder whole(geometry, s);
    ASSERT_NE(whole.Build({}, [] { return false; }), nullptr);
    EXPECT_EQ(whole.tilesBaked(), whole.gridWidth() * whole.gridHeight());
}

TEST_F(NavMeshSceneLoadTest, SceneWithoutSourcesAddsNoTask) {
    Scene menu(kMenu, "Menu");
    menu.CreateGameObject("Title");
    nav->SceneBuilt(menu);
    EXPECT_TRUE(menu.TakeLoadTasks().empty());
}

TEST_F(NavMeshSceneLoadTest, ImmediateLoadBakesAndLeavingTheSceneDropsIt) {
    engine().LoadSceneNow(kLevel);
    EXPECT_TRUE(nav->hasNavMesh());
    EXPECT_TRUE(LevelAnswers());
    engine().LoadSceneNow(kMenu);
    EXPECT_FALSE(nav->hasNavMesh());
    EXPECT_FALSE(LevelAnswers());
}

// A load that is cut short while its bake runs on a worker leaves no trace of
// that bake: not after another load, not after the engine shuts down.
TEST_F(NavMeshSceneLoadTest, LoadCutShortDuringItsBakeLeavesNothingBehind) {
    struct Case {
        const char* name;
        std::function<void()> interrupt;
        bool levelAnswers;  // once the interruption has settled
    };
    const Case cases[] = {
        {"MenuLoadedAtOnce", [this] { engine().LoadSceneNow(kMenu); }, false},
        {"LevelLoadedAgain",
         [this] {
             auto again = engine().LoadSceneAsync(kLevel);
             StepUntilReady(*again);
             Step();
             ASSERT_TRUE(again->isDone());
         },
         true},
        {"EngineShutDown", [this] { engine().Shutdown(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().CreateEmptyScene("Before");
        auto op = engine().LoadSceneAsync(kLevel);
        Step();  // builds the level and starts its bake
        c.interrupt();
        for (int i = 0; i < 3; ++i) Step();
        EXPECT_EQ(nav->hasNavMesh(), c.levelAnswers);
        EXPECT_EQ(LevelAnswers(), c.levelAnswers);
        EXPECT_FALSE(op->isDone()) << "the first load never switches";
    }
}

// What the level's code does to the navmesh right after the load (before any
// frame or query) is what stays: the bake of the load must not replace it later.
TEST_F(NavMeshSceneLoadTest, ExplicitChangeRightAfterTheLoadIsKept) {
    // A different navmesh on file: one small ground, no wall.
    {
        Scene other(kMenu, "Other");
        AddGround({30, 0, 30}, 6, 6, 0, &other);
        ASSERT_TRUE(nav->BakeNow(other));
        ASSERT_TRUE(nav->Save(dataDir() / "other.navmesh"));
        nav->Clear();
    }
    struct Case {
        const char* name;
        std::function<void()> change;
        bool levelAnswers;
        bool hasNavMesh;
    };
    const Case cases[] = {
        {"Clear", [this] { nav->Clear(); }, false, false},
        {"Load", [this] { ASSERT_TRUE(nav->Load(dataDir() / "other.navmesh")); }, false, true},
        {"BakeNow", [this] { ASSERT_TRUE(nav->BakeNow(*engine().activeScene())); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine().LoadSceneNow(kLevel);
        c.change();
        Step();
        EXPECT_EQ(nav->hasNavMesh(), c.hasNavMesh);
        EXPECT_EQ(LevelAnswers(), c.levelAnswers);
    }
}

// A scene that is left before anything asked for its navmesh takes its bake along.
TEST_F(NavMeshSceneLoadTest, LeavingTheSceneBeforeItsBakeIsTakenDropsIt) {
    engine().LoadSceneNow(kLevel);
    Scene* level = engine().activeScene();
    nav->SceneUnloading(*level);
    EXPECT_FALSE(nav->hasNavMesh());
    EXPECT_FALSE(LevelAnswers());
}

TEST_F(NavMeshSceneLoadTest, BakedFileIsWrittenReadAndReplacedWhenDamagedOrStale) {
    nav->SetBakedFile("Level", "level.navmesh");
    const auto file = dataDir() / "level.navmesh";

    engine().LoadSceneNow(kLevel);
    ASSERT_TRUE(std::filesystem::exists(file)) << "the first bake is kept";
    EXPECT_TRUE(engine().log().Contains("no baked file", "nav"));

    engine().log().ClearCaptured();
    engine().LoadSceneNow(kLevel);
    EXPECT_TRUE(LevelAnswers());
    EXPECT_TRUE(engine().log().Contains("loaded navmesh of \"Level\"", "nav"));

    {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(200);
        f.put('\x5a');
    }
    engine().log().ClearCaptured();
    engine().LoadSceneNow(kLevel);
    EXPECT_TRUE(Logged("is unusable (navmesh file is damaged (checksum mismatch)); baking instead"));
    EXPECT_TRUE(LevelAnswers());
    std::string error;
    EXPECT_NE(NavMeshFile::Read(file, error), nullptr) << "the bake rewrote the file: " << error;

    NavMeshSettings wider = nav->settings();
    wider.agentRadius = 0.8f;
    nav->set_settings(wider);
    engine().log().ClearCaptured();
    engine().LoadSceneNow(kLevel);
    EXPECT_TRUE(LevelAnswers());
    EXPECT_TRUE(Logged("baked from other geometry or settings; baking again"));
    EXPECT_TRUE(engine().log().Contains("baked navmesh of \"Level\"", "nav"));
}

}  // namespace
}  // namespace fh::test
