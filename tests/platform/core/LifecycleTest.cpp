/*
 * Checks when the engine calls the hooks of a Behaviour and in what order, from scene load or
 * template copy through the per-frame steps to destruction. Local components write their hooks to
 * a shared log or count them, a test changes flags or scenes and steps the engine, and the log is
 * then compared with the expected sequence. Waking happens inside the call that shows, loads or
 * copies an object, while Start waits for a frame and destruction for its end, so where a test
 * places Step is part of what it checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"

using namespace fh;

namespace {

// Records every hook it receives, prefixed with its object's name.
struct Recorder : Behaviour {
    // Not owned. Recorders in a test share the fixture's log, so the order between objects can be
    // read from one list.
    std::vector<std::string>* log = nullptr;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    // The name is read at the time of the call, so a copied root appears as "Car(Clone).Awake".
    void Note(const char* what) { log->push_back(name() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

// Counts only; no per-frame hooks, so it must never be listed for them.
struct Passive : Behaviour {
    // 0 means the object has not been woken, and anything above 1 would mean it was woken twice.
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class LifecycleTest : public test::HeadlessFixture {
protected:
    std::vector<std::string> log;
    // Matches whole entries only, so the object's name must be part of the text, as in "G.Update".
    size_t Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }
};

TEST_F(LifecycleTest, SceneLoadCreatesAllObjectsBeforeAwakeThenRunsInHierarchyOrder) {
    int objectsSeenInAwake = -1;
    struct Counter : Behaviour {
        int* seen;
        explicit Counter(int* s) : seen(s) {}
        // A is the first object to wake, so a count of 3 here shows that B and C already existed
        // by then.
        void Awake() override { *seen = static_cast<int>(gameObject()->scene()->objects().size()); }
    };
    engine().RegisterScene(7, "Seven", [&](Scene& s) {
        GameObject* a = s.CreateGameObject("A");
        a->AddComponent<Counter>(&objectsSeenInAwake);
        a->AddComponent<Recorder>(&log);
        GameObject* b = s.CreateGameObject("B", a->transform());
        b->AddComponent<Recorder>(&log);
        s.CreateGameObject("C")->AddComponent<Recorder>(&log);
    });
    engine().LoadSceneNow(7);
    // No frame has run yet: LoadSceneNow builds the scene and wakes it before returning. Each
    // component gets Awake and OnEnable as a pair, and a child comes before the next root.
    EXPECT_EQ(objectsSeenInAwake, 3);
    std::vector<std::string> expected{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"};
    EXPECT_EQ(log, expected);
    log.clear();
    Step();
    // Start of every component before the first per-frame step of any.
    ASSERT_GE(log.size(), 6u);
    // Only the first three entries are compared in order. The rest are the per-frame hooks, whose
    // presence the size check covers.
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (std::vector<std::string>{"A.Start", "B.Start", "C.Start"}));
}

TEST_F(LifecycleTest, HiddenObjectsWakeWhenFirstShown) {
    struct Case {
        const char* name;
        bool hideSelf;
        bool hideParent;
    };
    for (Case c : {Case{"self hidden", true, false}, Case{"parent hidden", false, true}}) {
        SCOPED_TRACE(c.name);
        scene();
        engine().CreateEmptyScene();  // a fresh scene per case
        log.clear();
        GameObject* parent = Create("P");
        GameObject* child = Create("X", parent->transform());
        if (c.hideSelf) child->SetActive(false);
        if (c.hideParent) parent->SetActive(false);
        // Added while the object is hidden, so AddComponent must not wake it as it would a visible
        // one.
        child->AddComponent<Recorder>(&log);
        Step(2);
        EXPECT_TRUE(log.empty()) << "no hook may run while hidden";
        (c.hideSelf ? child : parent)->SetActive(true);
        // Checked before any Step: SetActive itself wakes the component, and only Start and Update
        // are left to the next frame.
        EXPECT_EQ(log, (std::vector<std::string>{"X.Awake", "X.OnEnable"}));
        Step();
        EXPECT_EQ(Count("X.Start"), 1u);
        EXPECT_EQ(Count("X.Update"), 1u);
    }
}

TEST_F(LifecycleTest, EnableAndDisableFollowBothFlagsAndStartRunsOnce) {
    GameObject* go = Create("G");
    auto* r = go->AddComponent<Recorder>(&log);
    Step();
    // This gives the single OnDisable. Hiding the object next adds none, because the component is
    // already off, and the second OnEnable comes when both flags are true again, at
    // SetActive(true).
    r->set_enabled(false);
    go->SetActive(false);
    r->set_enabled(true);  // still hidden: no OnEnable
    go->SetActive(true);
    Step();
    EXPECT_EQ(Count("G.Awake"), 1u);
    EXPECT_EQ(Count("G.Start"), 1u);
    EXPECT_EQ(Count("G.OnEnable"), 2u);
    EXPECT_EQ(Count("G.OnDisable"), 1u);
    // One Update for each of the two Steps. The second Step brings no new Start, since Start
    // belongs to the component's life and not to each enabling.
    EXPECT_EQ(Count("G.Update"), 2u);
}

TEST_F(LifecycleTest, DisabledComponentWakesButStartsOnlyWhenEnabled) {
    GameObject* go = Create("G");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>(&log);
    r->set_enabled(false);
    go->SetActive(true);
    Step(2);
    // Awake depends on the object being shown, while OnEnable and Start also need the component's
    // own flag. Two frames pass with that flag off and add nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"G.Awake"}));
    r->set_enabled(true);
    Step();
    EXPECT_EQ(Count("G.Start"), 1u);
    EXPECT_EQ(Count("G.Update"), 1u);
}

TEST_F(LifecycleTest, FrameOrderWithinOneFrame) {
    GameObject* go = Create("G");
    go->AddComponent<Recorder>(&log);
    Step();  // Start and first steps
    log.clear();
    // The physics step is 0.02 s, and the frame before can leave less than one step over. Adding
    // 0.02 therefore completes one step and not two.
    engine().Step(0.02);  // exactly one physics step
    EXPECT_EQ(log, (std::vector<std::string>{"G.FixedUpdate", "G.Update", "G.LateUpdate"}));
}

TEST_F(LifecycleTest, PhysicsStepsPerFrameFollowScaledTime) {
    GameObject* go = Create("G");
    go->AddComponent<Recorder>(&log);
    Advance(1.0);  // 60 frames of 1/60 s
    // One second of frames holds 1 / 0.02 = 50 physics steps, so some of the 60 frames run none.
    EXPECT_EQ(Count("G.FixedUpdate"), 50u);
    EXPECT_EQ(Count("G.Update"), 60u);
    log.clear();
    // Time scale 0 adds no simulated time, so physics stops while Update still comes once per
    // frame.
    engine().time().timeScale = 0;
    Advance(1.0);
    EXPECT_EQ(Count("G.FixedUpdate"), 0u);
    EXPECT_EQ(Count("G.Update"), 60u);
}

TEST_F(LifecycleTest, DestroyHappensAtEndOfFrameAndHandlesReadEmpty) {
    GameObject* go = Create("G");
    GameObject* child = Create("C", go->transform());
    child->AddComponent<Recorder>(&log);
    // Both handles are weak. They turn false once their target is destroyed, also for the child,
    // which is never passed to Destroy itself but goes with its parent.
    Ref<GameObject> handle = go;
    Ref<Recorder> childRec = child->GetComponent<Recorder>();
    Step();
    Object::Destroy(go);
    EXPECT_TRUE(handle) << "still there until the end of the frame";
    // The hooks have to run once each although the child is reached only through its parent, and
    // the parent must leave the scene's root list too.
    Step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(childRec);
    EXPECT_EQ(Count("C.OnDisable"), 1u);
    EXPECT_EQ(Count("C.OnDestroy"), 1u);
    EXPECT_TRUE(scene().GetRootGameObjects().empty());
}

TEST_F(LifecycleTest, DestroyWithDelayCountsScaledTime) {
    GameObject* go = Create("G");
    Ref<GameObject> handle = go;
    Object::Destroy(go, 0.5f);
    // 0.45 s of the 0.5 s delay pass here. The second at time scale 0 adds nothing, and the last
    // 0.1 s brings the total to 0.55 s, past the delay.
    Advance(0.45);
    EXPECT_TRUE(handle);
    engine().time().timeScale = 0;
    Advance(1.0);
    EXPECT_TRUE(handle) << "time scale 0 holds a delayed destroy";
    engine().time().timeScale = 1;
    Advance(0.1);
    EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, HeldHandleKeepsFieldsReadableAfterItsSceneIsGone) {
    struct Controller : Behaviour {
        int currentlevel = 0;
    };
    Held<Controller> held;
    Ref<Controller> weak;
    engine().RegisterScene(3, "Menu", [&](Scene& s) {
        auto* c = s.CreateGameObject("Controller")->AddComponent<Controller>();
        c->currentlevel = 4;
        // Held keeps the component's memory, and Ref only watches it. Both are set on the same
        // object to show the difference after the scene has gone.
        held.reset(c);
        weak = c;
    });
    engine().RegisterScene(4, "Level", [](Scene& s) { s.CreateGameObject("World"); });
    engine().LoadSceneNow(3);
    // Loading the second scene destroys the objects of the first, the controller included.
    engine().LoadSceneNow(4);
    EXPECT_FALSE(weak);
    EXPECT_FALSE(held) << "a destroyed object counts as absent";
    // The boolean test says false for a destroyed object, so peek is the way to see that the
    // memory is still there. It is asserted because the lines below go through the pointer.
    ASSERT_NE(held.peek(), nullptr);
    EXPECT_EQ(held->currentlevel, 4);
    EXPECT_EQ(held->gameObject(), nullptr);
    EXPECT_EQ(held->name(), "Controller") << "log lines written afterwards still name it";
}

TEST_F(LifecycleTest, PrefabCopiesWakeAsOneUnitAndGetFreshState) {
    // The function runs anew for every copy and fills in its root. It captures the log by
    // reference, so the prefab must not be used after the test has ended.
    Prefab car("Car", [&](GameObject& root) {
        root.AddComponent<Recorder>(&log);
        GameObject* wheel = GameObject::Create("Wheel", root.transform());
        wheel->AddComponent<Recorder>(&log);
    });
    GameObject* a = Instantiate(car, Vector3{1, 2, 3}, Quaternion::identity());
    EXPECT_EQ(a->name(), "Car(Clone)");
    EXPECT_EQ(a->transform()->position(), (Vector3{1, 2, 3}));
    // Instantiate wakes the copy before it returns, so no Step is needed. Only the root gets the
    // "(Clone)" suffix, and the wheel keeps its name.
    EXPECT_EQ(log, (std::vector<std::string>{"Car(Clone).Awake", "Car(Clone).OnEnable", "Wheel.Awake",
                                             "Wheel.OnEnable"}));
    GameObject* b = Instantiate(car);
    EXPECT_NE(a->transform()->GetChild(0), b->transform()->GetChild(0));
    // A prefab without a template gives null and a log line, not an exception.
    EXPECT_EQ(Instantiate(Prefab{}), nullptr);
    EXPECT_TRUE(Logged("template is empty"));
}

TEST_F(LifecycleTest, ObjectsATemplateMakesOutsideItsCopyWakeWithIt) {
    Passive* helper = nullptr;
    Passive* nested = nullptr;
    Prefab marker("Marker", [&](GameObject& root) { nested = root.AddComponent<Passive>(); });
    Prefab spawner("Spawner", [&](GameObject& root) {
        // No parent is given, so this object is not below the copy's root, and waking only the
        // root's children would miss it.
        helper = GameObject::Create("Helper")->AddComponent<Passive>();  // a root of its own
        Instantiate(marker);
    });
    Instantiate(spawner);
    ASSERT_NE(helper, nullptr);
    ASSERT_NE(nested, nullptr);
    // Exactly one, straight after Instantiate: neither the object outside the copy nor the one
    // from the nested Instantiate may be left asleep or woken twice.
    EXPECT_EQ(helper->awakes, 1);
    EXPECT_EQ(nested->awakes, 1);
}

TEST_F(LifecycleTest, AFailingTemplateLeavesNoHalfCopyAndLaterObjectsStillWake) {
    scene();  // copies go into the active scene, as in play
    Ref<Passive> half;
    Prefab broken("Broken", [&](GameObject& root) {
        half = root.AddComponent<Passive>();
        // Thrown after the component was added, so a partly built copy exists when Instantiate
        // fails.
        throw std::out_of_range("no such table row");
    });
    EXPECT_THROW(Instantiate(broken), std::out_of_range);
    // The failed call must lift the hold on waking that it placed, or everything created
    // afterwards would stay asleep.
    EXPECT_FALSE(engine().activationSuspended());
    auto* later = Create("Later")->AddComponent<Passive>();
    EXPECT_EQ(later->awakes, 1) << "objects made after the failure wake as usual";
    // A successful copy after the failure also shows that its wake-up does not pick up leftovers
    // from the broken one.
    Instantiate(Prefab("Fine", [](GameObject& root) { root.AddComponent<Passive>(); }));
    // The broken copy still exists here, because destruction waits for the end of the frame. That
    // lets the test read its count before the Step below removes it.
    ASSERT_TRUE(half);
    EXPECT_EQ(half->awakes, 0) << "the half-built copy never wakes";
    Step();
    EXPECT_EQ(GameObject::Find("Broken(Clone)"), nullptr) << "the half-built copy is destroyed";
}

TEST_F(LifecycleTest, OnlyTypesWithPerFrameHooksAreListed) {
    auto before = engine().updates().Count(UpdateLists::kUpdate);
    Create("P")->AddComponent<Passive>();
    Create("R")->AddComponent<Recorder>(&log);
    // Two components were added but the list grew by one: Passive overrides no per-frame hook and
    // so takes no place in it.
    EXPECT_EQ(engine().updates().Count(UpdateLists::kUpdate), before + 1);
}

TEST_F(LifecycleTest, HooksMayDestroyAndCreateWhileListsAreWalked) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        std::vector<std::string>* log;
        explicit Killer(std::vector<std::string>* l) : log(l) {}
        void Update() override {
            // From the second frame on the handle is empty, so Destroy is asked for once and the
            // victim gets a single OnDestroy.
            if (victim) Destroy(victim.get());
            GameObject::Create("Spawned")->AddComponent<Recorder>(log);
        }
    };
    GameObject* victim = Create("Victim");
    victim->AddComponent<Recorder>(&log);
    auto* k = Create("Killer")->AddComponent<Killer>(&log);
    k->victim = victim;
    // The object spawned in the first frame starts in the second. The one spawned in the second
    // has not started yet, hence "at least one" below.
    Step(2);
    // A component created during a frame starts in the next one.
    EXPECT_GE(Count("Spawned.Start"), 1u);
    EXPECT_EQ(Count("Victim.OnDestroy"), 1u);
}

// Last calls (OnDisable, OnDestroy) that create objects, add components or move
// children while their object is being torn down: whatever they make must be torn
// down too, never left in the per-frame lists or the scene pointing at freed memory.
TEST_F(LifecycleTest, WhatLastCallsCreateGoesWithTheirObject) {
    struct Ticker : Behaviour {
        int* destroyed;
        explicit Ticker(int* d) : destroyed(d) {}
        // Empty, but overriding it puts the type in the update list, where a leftover ticker would
        // show up in the count.
        void Update() override {}
        void OnDestroy() override { ++*destroyed; }
    };
    struct LastCalls : Behaviour {
        std::function<void(LastCalls&)> onDisable, onDestroy;
        void Update() override {}
        void OnDisable() override {
            // The action is taken out before it runs, so it happens at most once even if the hook
            // is reached again during teardown.
            if (onDisable) std::exchange(onDisable, {})(*this);
        }
        void OnDestroy() override {
            if (onDestroy) std::exchange(onDestroy, {})(*this);
        }
    };
    struct Case {
        const char* name;
        bool byUnload;  // scene unload, else Destroy at the end of the frame
        bool inDisable;
        std::function<void(LastCalls&, int*)> act;
        // How often Ticker::OnDestroy must run. Fewer means something was left behind, more means
        // it was torn down twice.
        int tickerDestroys;
    };
    const std::vector<Case> cases{
        {"unload: a new root object", true, false,
         [](LastCalls&, int* d) { GameObject::Create("Debris")->AddComponent<Ticker>(d); }, 1},
        {"unload: a new child", true, false,
         [](LastCalls& c, int* d) { GameObject::Create("Debris", c.transform())->AddComponent<Ticker>(d); }, 1},
        {"destroy: a new child", false, false,
         [](LastCalls& c, int* d) { GameObject::Create("Debris", c.transform())->AddComponent<Ticker>(d); }, 1},
        {"destroy: a new component", false, true,
         [](LastCalls& c, int* d) { c.gameObject()->AddComponent<Ticker>(d); }, 1},
        {"destroy: a torn-down child moved to the root", false, false,
         [](LastCalls& c, int*) { c.transform()->GetChild(0)->SetParent(nullptr); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();  // fresh lists per case
        engine().RegisterScene(8, "Other", [](Scene& s) { s.CreateGameObject("Other"); });
        Step();
        // Taken before the dying object is made, so the list must shrink back to this size once it
        // and whatever it created are gone.
        const size_t listed = engine().updates().Count(UpdateLists::kUpdate);
        const int roots = scene().rootCount();
        int tickerDestroys = 0;
        GameObject* go = Create("Dying");
        auto* last = go->AddComponent<LastCalls>();
        // Only the case that moves a child needs one beforehand. It is recognised by its name, so
        // renaming that case means changing this text too.
        if (std::string(c.name).find("torn-down child") != std::string::npos)
            Create("Child", go->transform())->AddComponent<Ticker>(&tickerDestroys);
        auto act = [&tickerDestroys, fn = c.act](LastCalls& self) { fn(self, &tickerDestroys); };
        (c.inDisable ? last->onDisable : last->onDestroy) = act;
        // The object starts and runs a normal frame first, so its teardown is that of a live
        // object.
        Step();
        if (c.byUnload) {
            engine().LoadSceneNow(8);
        } else {
            Object::Destroy(go);
            Step();
            // Compared only here, because after an unload scene() is a different scene with its
            // own roots. A child moved to the root during teardown would make this one too many.
            EXPECT_EQ(scene().rootCount(), roots);
        }
        EXPECT_EQ(engine().updates().Count(UpdateLists::kUpdate), listed);
        EXPECT_EQ(tickerDestroys, c.tickerDestroys);
        Step(2);  // walks the lists and the scene: freed entries would show under ASan
        EXPECT_EQ(GameObject::Find("Debris"), nullptr);
        EXPECT_EQ(GameObject::Find("Child"), nullptr);
    }
}

// A recorder of the wake-up hooks whose type declares an execution order.
template <int Order>
struct Ordered : Behaviour {
    // The order is a constant of the type, not of the object, so every value under test needs a
    // type of its own.
    static constexpr int kExecutionOrder = Order;
    std::vector<std::string>* log;
    explicit Ordered(std::vector<std::string>* l) : log(l) {}
    std::string Label() const { return name() + "/" + std::to_string(Order); }
    void Awake() override { log->push_back(Label() + ".Awake"); }
    void OnEnable() override { log->push_back(Label() + ".OnEnable"); }
};

void AddOrdered(GameObject& go, int order, std::vector<std::string>* log) {
    // Turns a number from the case table into one of those types. A new order in the table needs a
    // line here, or the test fails with the message below.
    switch (order) {
        case -100: go.AddComponent<Ordered<-100>>(log); break;
        case -1: go.AddComponent<Ordered<-1>>(log); break;
        case 0: go.AddComponent<Ordered<0>>(log); break;
        case 5: go.AddComponent<Ordered<5>>(log); break;
        default: FAIL() << "no recorder type for order " << order;
    }
}

TEST_F(LifecycleTest, WakeUpFollowsExecutionOrderThenHierarchy) {
    struct Node {
        const char* name;
        int parent;  // index of an earlier node, -1 for a root
        std::vector<int> orders;
    };
    struct Case {
        const char* name;
        std::vector<Node> nodes;
        std::vector<const char*> expected;  // labels in wake order
    };
    // In the last case the -1 components wake first, B then C as they stand in the hierarchy, then
    // A and E with 0, then D with 5. B therefore wakes before its parent A, and D after E although
    // it stands earlier.
    const std::vector<Case> cases{
        {"equal orders keep the hierarchy", {{"A", -1, {0}}, {"B", 0, {0}}, {"C", -1, {0}}}, {"A/0", "B/0", "C/0"}},
        {"a lower order placed last wakes first",
         {{"A", -1, {0}}, {"B", 0, {0}}, {"C", -1, {-100}}},
         {"C/-100", "A/0", "B/0"}},
        {"components of one object", {{"A", -1, {5, -1, 0}}}, {"A/-1", "A/0", "A/5"}},
        {"a child before its parent, equals in hierarchy order",
         {{"A", -1, {0}}, {"B", 0, {-1}}, {"C", -1, {-1}}, {"D", 2, {5}}, {"E", -1, {0}}},
         {"B/-1", "C/-1", "A/0", "E/0", "D/5"}},
    };
    // Builds the same nodes in both ways: directly in a scene, or under a template's root when no
    // scene is given.
    auto build = [&](const Case& c, Scene* scene, Transform* under) {
        std::vector<GameObject*> made;
        for (const Node& n : c.nodes) {
            // Looks up a node already made, so parents must come before their children in the
            // table.
            Transform* parent = n.parent >= 0 ? made[n.parent]->transform() : under;
            GameObject* go = scene ? scene->CreateGameObject(n.name, parent) : GameObject::Create(n.name, parent);
            for (int order : n.orders) AddOrdered(*go, order, &log);
            made.push_back(go);
        }
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const char* label : c.expected) {
            // Awake and OnEnable of one component stay together. The next component does not begin
            // its Awake until both are done.
            expected.push_back(std::string(label) + ".Awake");
            expected.push_back(std::string(label) + ".OnEnable");
        }
        {
            SCOPED_TRACE(std::string(c.name) + ", scene load");
            log.clear();
            engine().RegisterScene(7, "Seven", [&](Scene& s) { build(c, &s, nullptr); });
            engine().LoadSceneNow(7);
            EXPECT_EQ(log, expected);
        }
        {
            SCOPED_TRACE(std::string(c.name) + ", template copy");
            log.clear();
            // The copy's root carries no recorder, so it adds nothing to the log and the same
            // expectation serves both ways.
            Instantiate(Prefab("Copy", [&](GameObject& root) { build(c, nullptr, root.transform()); }));
            EXPECT_EQ(log, expected);
        }
    }
}

// A component enabled by another's Update during the frame: its own Update comes in
// the next frame, whether its type's list is walked before or after the enabler's.
TEST_F(LifecycleTest, AComponentEnabledDuringUpdateWaitsForTheNextFrameWhateverItsType) {
    struct Target : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Enabler : Behaviour {
        Target* target = nullptr;
        void Update() override {
            // The pointer is cleared as it is used, so the target is enabled in one frame only.
            if (target) std::exchange(target, nullptr)->set_enabled(true);
        }
    };
    for (bool targetListedFirst : {true, false}) {
        SCOPED_TRACE(targetListedFirst ? "target's type listed first" : "enabler's type listed first");
        Restart();  // fresh lists: the creation order below decides the order of the types
        Target* target = nullptr;
        Enabler* enabler = nullptr;
        if (targetListedFirst) target = Create("T")->AddComponent<Target>();
        enabler = Create("E")->AddComponent<Enabler>();
        if (!targetListedFirst) target = Create("T")->AddComponent<Target>();
        Step();  // both started
        target->set_enabled(false);
        target->updates = 0;
        enabler->target = target;
        // If the target's list comes first, it has already been walked when the enabler acts. If
        // it comes second, it is walked afterwards in the same frame and must still pass the
        // target over.
        Step();
        EXPECT_EQ(target->updates, 0) << "updated in the frame it was enabled in";
        Step();
        EXPECT_EQ(target->updates, 1);
    }
}

// The frame-time cap applies to simulated time: at a high time scale one slow frame
// simulates at most maximumDeltaTime. Binary-exact values so a frame can land exactly
// on the cap.
TEST_F(LifecycleTest, MaximumDeltaTimeCapsTheScaledFrameTime) {
    struct Case {
        float scale;
        double frame;
        float deltaTime;
        int physicsSteps;
    };
    GameObject* go = Create("G");
    go->AddComponent<Recorder>(&log);
    engine().time().fixedDeltaTime = 1.0f / 64;
    engine().time().maximumDeltaTime = 0.25f;
    Step();
    // Scale 2 on 0.125 s gives 0.25 s, exactly the cap, and 0.25 * 64 = 16 physics steps. Scale 4
    // would give 0.5 s and is cut to the same 0.25, while scale 1 stays at 0.125 s and 8 steps.
    for (Case c : {Case{1, 0.125, 0.125f, 8}, Case{2, 0.125, 0.25f, 16}, Case{4, 0.125, 0.25f, 16},
                   Case{1, 0.5, 0.25f, 16}, Case{100, 1.0 / 60, 0.25f, 16}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", frame " << c.frame);
        engine().time().timeScale = c.scale;
        log.clear();
        const double before = engine().time().time;
        engine().Step(c.frame);
        EXPECT_EQ(engine().time().deltaTime, c.deltaTime);
        // The clock moves by the capped amount as well, so time and deltaTime stay in step.
        EXPECT_NEAR(engine().time().time - before, c.deltaTime, 1e-9);
        EXPECT_EQ(Count("G.FixedUpdate"), static_cast<size_t>(c.physicsSteps));
    }
}

// The frame's end-of-frame waits still see what was destroyed during the frame; the
// destruction comes after them.
Sequence AtEndOfFrame(std::function<void()> then) {
    // The function is passed by value, so the waiting sequence keeps its own copy after the
    // caller's temporary has gone.
    co_await EndOfFrame();
    then();
}

TEST_F(LifecycleTest, EndOfFrameWaitsRunBeforeTheFramesDestructions) {
    struct Destroyer : Behaviour {
        Ref<GameObject> victim;
        bool sawVictimAtEndOfFrame = false;
        bool victimsWaitRan = false;
        void Update() override {
            // Covers the first frame, before the test has set a victim, and any frame after the
            // victim was destroyed.
            if (!victim) return;
            GameObject* v = victim.get();
            // The wait is started on the victim's own component, here the Passive, so it belongs
            // to the object that is about to go. The second wait belongs to the destroyer and
            // looks at the victim from outside.
            v->GetComponent<Behaviour>()->StartCoroutine(AtEndOfFrame([this] { victimsWaitRan = true; }));
            Destroy(v);
            StartCoroutine(AtEndOfFrame([this] { sawVictimAtEndOfFrame = static_cast<bool>(victim); }));
        }
    };
    GameObject* victim = Create("Victim");
    victim->AddComponent<Passive>();
    auto* d = Create("D")->AddComponent<Destroyer>();
    Step();
    d->victim = victim;
    Step();
    EXPECT_TRUE(d->sawVictimAtEndOfFrame) << "destroyed before the end-of-frame waits";
    EXPECT_TRUE(d->victimsWaitRan) << "the victim's own end-of-frame wait was dropped";
    EXPECT_FALSE(d->victim) << "destroyed at the end of that frame";
}

TEST_F(LifecycleTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    Create("T")->AddComponent<Thrower>();
    // Created after the throwing object, so its Update in the same frame shows that one failing
    // hook does not stop the others.
    Create("G")->AddComponent<Recorder>(&log);
    Step();
    EXPECT_TRUE(Logged("Exception in Update of \"T\": boom"));
    EXPECT_EQ(Count("G.Update"), 1u);
}

}  // namespace
