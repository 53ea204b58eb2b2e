/*
 * Checks scene loading from request to switch, and what survives it: immediate and async loads,
 * replaced loads, objects kept across scenes, stored preferences and values reset with a new
 * engine. A load is only requested by the SceneManager calls and takes effect as frames are
 * stepped, whereas LoadSceneNow gives a test its starting scene at once. Load tasks run on worker
 * threads, so the tests hold them with shared atomic flags and poll with a limit. The last tests
 * cover the seeded random source.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessWide.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/services/prefs/Prefs.h"

using namespace fh;

namespace {

struct Marker : Behaviour {
    // Tells scenes apart: the menu's marker carries 3, the splash one keeps 0.
    int value = 0;
};

class SceneTest : public test::HeadlessFixture {
protected:
    // Registering only stores the builders, so no scene is built until a test loads one. The base
    // SetUp must run first because the engine is used right after it.
    void SetUp() override {
        HeadlessFixture::SetUp();
        engine().RegisterScene(1, "Splash", [](Scene& s) { s.CreateGameObject("SplashRoot")->AddComponent<Marker>(); });
        engine().RegisterScene(3, "Menu", [](Scene& s) {
            GameObject* root = s.CreateGameObject("Canvas");
            s.CreateGameObject("Panel", root->transform())->AddComponent<Marker>()->value = 3;
        });
    }
};

TEST_F(SceneTest, ImmediateLoadSwitchesAtTheEndOfTheFrame) {
    engine().LoadSceneNow(1);
    SceneManager::LoadScene("Menu");
    // The request alone changes nothing: the old scene stays active for the rest of the frame,
    // until Step has run it to its end.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Splash");
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex(), 3);
    EXPECT_EQ(GameObject::Find("SplashRoot"), nullptr);
    // The path form follows the parent link, so this also shows that Panel was built under Canvas.
    ASSERT_NE(GameObject::Find("Canvas/Panel"), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>()->value, 3);
    auto loaded = TraceLines("scenes");
    EXPECT_NE(std::find(loaded.begin(), loaded.end(), "loaded 3 \"Menu\""), loaded.end());
}

TEST_F(SceneTest, AsyncLoadReportsProgressFromItsTasksAndSwitchesWhenComplete) {
    // Shared with the worker, which may outlive a failed test's stack frame.
    auto release = std::make_shared<std::atomic<bool>>(false);
    engine().RegisterScene(4, "Level", [release](Scene& s) {
        s.CreateGameObject("World");
        s.AddLoadTask([release](LoadProgress& p) {
            // Reports half, then blocks until released, which holds the load in a half-done state
            // for as long as the checks need.
            p.Report(0.5f);
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    engine().LoadSceneNow(3);
    auto op = SceneManager::LoadSceneAsync(4);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    Step();  // builds the scene, starts its task
    // Progress arrives from another thread, so frames are stepped between short real sleeps, 10000
    // times at the most.
    for (int i = 0; i < 10000 && op->progress() < 0.5f; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    // The range is loose on purpose: the operation must show the task's report, but not as
    // finished.
    EXPECT_GT(op->progress(), 0.4f);
    EXPECT_LT(op->progress(), 1.0f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu") << "the old scene plays on while loading";
    *release = true;
    // Releasing the task does not switch the scene by itself. Further frames are needed to notice
    // that it ended and to make the switch.
    for (int i = 0; i < 10000 && !op->isDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Step();
    }
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
}

TEST_F(SceneTest, ANewerLoadDoesNotWaitForTheTasksOfTheLoadItReplaces) {
    // Shared with the worker, which outlives this test's frame until it is released.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto running = std::make_shared<std::atomic<bool>>(false);
    // Keeps the component's memory readable after it counts as destroyed, which the checks at the
    // end depend on.
    Held<Marker> built;
    engine().RegisterScene(4, "Level", [release, running, &built](Scene& s) {
        built.reset(s.CreateGameObject("World")->AddComponent<Marker>());
        s.AddLoadTask([release, running](LoadProgress&) {
            *running = true;
            while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    engine().LoadSceneNow(1);
    auto op = SceneManager::LoadSceneAsync(4);
    Step();  // builds the scene, starts its task
    // The task must really be blocked before the newer load is requested, or the test would not
    // show whether the frame waits for it.
    for (int i = 0; i < 10000 && !*running; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(*running);

    // Only a frame stuck on the task gets here: it lets the task end so the test can fail.
    std::mutex m;
    std::condition_variable cv;
    bool finished = false;
    std::thread watchdog([&] {
        std::unique_lock lock(m);
        // With a predicate, wait_for returns false only if ten seconds pass and finished is still
        // unset. Only then is the task released from here.
        if (!cv.wait_for(lock, std::chrono::seconds(10), [&] { return finished; })) *release = true;
    });
    SceneManager::LoadScene(3);
    Step();
    // Read before the test releases the task itself, so true can only mean that the watchdog had
    // to step in.
    const bool frameWaited = *release;
    {
        // Setting finished under the lock keeps the wake-up from slipping in between the
        // watchdog's check and its wait.
        std::lock_guard lock(m);
        finished = true;
    }
    cv.notify_one();
    // The watchdog uses m, cv and finished by reference, and destroying a joinable thread ends the
    // process, so it is joined before any check below can leave the test.
    watchdog.join();
    *release = true;
    EXPECT_FALSE(frameWaited) << "the switch waited for the replaced load's task";
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    EXPECT_FALSE(op->isDone()) << "the replaced load never switches";
    EXPECT_FALSE(built) << "what the replaced load built counts as destroyed";
    // Testing built gives false for a destroyed object, while peek still gives the pointer. This
    // shows the memory is there before the next line reads through it.
    ASSERT_NE(built.peek(), nullptr);
    EXPECT_EQ(built->gameObject(), nullptr) << "and points at no freed object";
    // The old task is free to end now, so a few more frames give the replaced load its chance to
    // switch by mistake.
    Step(3);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
}

// What a scene's last calls store reaches the file with the switch, not at some later
// save: a second store opened on the same file reads it.
TEST_F(SceneTest, ValuesStoredByTheLastCallsOfAnUnloadedSceneReachTheFile) {
    // Writes one value from each of the two last calls, under separate keys, so a failure shows
    // which of them came too late for the save.
    struct Farewell : Behaviour {
        void OnDisable() override { PlayerPrefs::SetInt("LeftInDisable", 1); }
        void OnDestroy() override { PlayerPrefs::SetString("LeftInDestroy", "bye"); }
    };
    struct Switcher : Behaviour {
        // Asks from inside a frame, so the unloading, and with it the last calls of Farewell,
        // happens as that same frame ends.
        void Update() override { SceneManager::LoadScene(3); }
    };
    engine().RegisterScene(5, "Farm", [](Scene& s) {
        s.CreateGameObject("Farewell")->AddComponent<Farewell>();
        s.CreateGameObject("Switcher")->AddComponent<Switcher>();
    });
    engine().LoadSceneNow(5);
    Step();  // the switch to the menu happens at the end of this frame
    ASSERT_EQ(SceneManager::GetActiveScene()->buildIndex(), 3);
    Prefs file(dataDir() / "prefs.sqlite3");
    EXPECT_EQ(file.GetInt("LeftInDisable", 0), 1);
    EXPECT_EQ(file.GetString("LeftInDestroy", ""), "bye");
}

TEST_F(SceneTest, SurvivorsLiveInTheirOwnSceneAndAreNotCounted) {
    engine().LoadSceneNow(1);
    GameObject* keeper = GameObject::Create("Keeper");
    // Moves the object out of the splash scene into the engine's persistent scene, so the next
    // load does not destroy it with the rest.
    Object::DontDestroyOnLoad(keeper);
    // A Ref turns false once its object is destroyed, so it can be tested safely after the load,
    // before the raw pointer is used.
    Ref<GameObject> handle = keeper;
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    engine().LoadSceneNow(3);
    EXPECT_TRUE(handle);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    // Still 1 although the persistent scene now holds an object: that scene is left out of the
    // count.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(keeper->scene(), &engine().persistentScene());
}

TEST_F(SceneTest, AnObjectKeptAliveByTheBuilderStillWakesUp) {
    struct Waker : Behaviour {
        bool awake = false;
        void Awake() override { awake = true; }
    };
    Waker* waker = nullptr;
    engine().RegisterScene(6, "Keep", [&](Scene& s) {
        GameObject* go = s.CreateGameObject("Service");
        waker = go->AddComponent<Waker>();
        // Called while the scene is still being built, so the object leaves it early. Its Awake
        // must run all the same, although the object is no longer among the scene's own.
        Object::DontDestroyOnLoad(go);
    });
    engine().LoadSceneNow(6);
    ASSERT_NE(waker, nullptr);
    EXPECT_TRUE(waker->awake);
}

TEST_F(SceneTest, UnknownScenesAreReportedNotLoaded) {
    engine().LoadSceneNow(1);
    SceneManager::LoadScene(42);
    SceneManager::LoadScene("Nowhere");
    // Switches happen at the end of a frame, so a wrongly accepted request would only show after
    // this step.
    Step();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Splash");
    EXPECT_TRUE(Logged("no scene with build index 42"));
    EXPECT_TRUE(Logged("no scene named \"Nowhere\""));
}

TEST_F(SceneTest, FindSkipsHiddenObjectsUnlessAsked) {
    engine().LoadSceneNow(3);
    // Hiding the parent also hides Panel beneath it, though Panel itself is never switched off.
    // The lookups below therefore miss it and its marker, until inactive objects are asked for.
    GameObject::Find("Canvas")->SetActive(false);
    EXPECT_EQ(GameObject::Find("Panel"), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>(true).size(), 1u);
}

// These live at namespace scope and outlast any single engine. Each goes back to its initial
// value, 7 here and an empty Ref below, when a new engine starts.
ProcessWide<int> gTotal{7};
ProcessWide<Ref<Marker>> gInstance;

TEST_F(SceneTest, ProcessWideValuesResetWithANewEngine) {
    gTotal = 99;
    gInstance = Ref<Marker>(Create("M")->AddComponent<Marker>());
    EXPECT_EQ(gTotal.get(), 99);
    EXPECT_TRUE(gInstance.get());
    Restart();
    EXPECT_EQ(gTotal.get(), 7);
    EXPECT_FALSE(gInstance.get());
}

TEST_F(SceneTest, TheRandomSourceIsSeeded) {
    std::vector<int> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Range(0, 1000));
    // The new engine starts the random sequence from the beginning, so the same five draws must
    // come out in the same order.
    Restart();
    std::vector<int> second;
    for (int i = 0; i < 5; ++i) second.push_back(Random::Range(0, 1000));
    EXPECT_EQ(first, second);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(3, 5);
        EXPECT_TRUE(v == 3 || v == 4) << "the upper bound of an integer range is excluded";
    }
}

// Volume grows with the cube of the radius, so half the radius holds 1/8 of the points: 500 of
// 4000, with 420 to 580 accepted. Picking the radius itself evenly would put about 2000 there and
// fail.
TEST_F(SceneTest, PointsInsideTheUnitSphereFillTheBallEvenly) {
    // Uniform over the volume: an eighth of the points lie within radius 1/2, and
    // each half-space holds half of them.
    constexpr int kPoints = 4000;
    int inner = 0, east = 0;
    Vector3 sum;
    for (int i = 0; i < kPoints; ++i) {
        Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(p.sqrMagnitude(), 1.0f);
        inner += p.magnitude() <= 0.5f ? 1 : 0;
        east += p.x > 0 ? 1 : 0;
        sum += p;
    }
    EXPECT_NEAR(inner / double(kPoints), 0.125, 0.02);
    EXPECT_NEAR(east / double(kPoints), 0.5, 0.03);
    // An even ball is centred on the origin, so the mean of all points must lie close to zero.
    // This catches a lean along any axis, where the east count only looks at x.
    EXPECT_LT((sum / float(kPoints)).magnitude(), 0.05f);
    Vector3 first = Random::insideUnitSphere();
    Restart();
    // Skips as many points as were drawn before first was taken, so the next one is the same
    // 4001st point of the sequence.
    for (int i = 0; i < kPoints; ++i) Random::insideUnitSphere();
    EXPECT_EQ(Random::insideUnitSphere(), first) << "the seeded source gives the same points again";
}

}  // namespace
