/*
 * Checks components that hide, destroy, mirror, copy, enable or turn something when their object
 * is shown or after a delay. A scripted behaviour shows and hides objects on numbered frames, and
 * the tests count frames at 60 to the second to find when the effect lands. Objects are mostly
 * built inactive so that their fields are set before they wake. The timed components share one
 * parameterised fixture, and the rest have tests of their own.
 */
#include <functional>
#include <map>
#include <string>

#include "HeadlessFixture.h"
#include "common/AnimationEventReciever.h"
#include "common/AutoDeactivate.h"
#include "common/AutoDestroy.h"
#include "common/ChainContainer.h"
#include "common/DeactiveDelay.h"
#include "common/DestroyAfterSomeTime.h"
#include "common/OnEnableA.h"
#include "common/Scriptlop.h"
#include "platform/core/Log.h"
#include "platform/core/Prefab.h"
#include "platform/physics/BoxCollider.h"

namespace fh::test {
namespace {

// Runs each action on the frame of its number (its own first Update is frame 1),
// so showing and hiding happen inside frames as the game does them.
struct Script : Behaviour {
    std::map<int, std::function<void()>> at;
    int frame = 0;
    // The count goes up before the lookup, so the first Update matches key 1. Frames without an
    // entry do nothing. Numbers are relative to this script: one created after five steps runs its
    // action 1 in the sixth frame of the test.
    void Update() override {
        auto it = at.find(++frame);
        if (it != at.end()) it->second();
    }
};

enum class Kind { AutoDeactivate, DeactiveDelay, AutoDestroy, DestroyAfterSomeTime };

// One row of the table. The destroys flag picks both the expected end, a null reference or a
// hidden object, and the frame arithmetic.
struct TimedCase {
    const char* name;
    Kind kind;
    bool destroys;
    // The destroyers count from their start, which comes on the frame after a
    // showing made inside a frame; the deactivators count from the showing itself.
    int framesToStart() const { return destroys ? 1 : 0; }
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages instead of the raw bytes.
void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

// 1/60 s frames: 60 frames land on 1 s exactly.
constexpr int kSecond = 60;

class TimedCleanupTest : public HeadlessFixture, public ::testing::WithParamInterface<TimedCase> {
protected:
    // Built hidden, as a scene has it before it wakes, with a time of one second.
    GameObject* Timed(Kind kind) {
        GameObject* go = Create("Effect");
        go->SetActive(false);
        // The delay is written while the object is still inactive, so it is in place when the
        // component wakes. A new Kind needs its own case here, since there is no default and the
        // object would come back without a timer.
        switch (kind) {
            case Kind::AutoDeactivate: go->AddComponent<AutoDeactivate>()->DeactiveTime = 1; break;
            case Kind::DeactiveDelay: go->AddComponent<DeactiveDelay>()->LifeTime = 1; break;
            case Kind::AutoDestroy: go->AddComponent<AutoDestroy>()->DestroyTime = 1; break;
            case Kind::DestroyAfterSomeTime: go->AddComponent<DestroyAfterSomeTime>()->Time = 1; break;
        }
        return go;
    }
    Script* Director() { return Create("Director")->AddComponent<Script>(); }
    // Frames stepped until the object is hidden or gone (-1: neither within `limit`).
    int FramesUntilGone(const Ref<GameObject>& go, int limit) {
        // The reference is tested first because it reads as null once the object is destroyed, and
        // activeSelf may then not be called. The result counts steps from this call, not from the
        // start of the test.
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (!go || !go->activeSelf()) return frame;
        }
        return -1;
    }
};

TEST_P(TimedCleanupTest, GoesOneSecondAfterItIsShownByHidingOrByDestroying) {
    const TimedCase& c = GetParam();
    Ref<GameObject> effect = Timed(c.kind);
    Script* director = Director();
    director->at[1] = [&] { effect->SetActive(true); };
    Step();  // frame 1: shown
    // The showing frame has already been stepped and is not counted. That gives 0 + 60 = 60 for
    // the deactivators and 1 + 60 = 61 for the destroyers. The limit of 120 lets a late one report
    // its real frame instead of -1.
    EXPECT_EQ(FramesUntilGone(effect, 2 * kSecond), c.framesToStart() + kSecond)
        << "gone on the frame that reaches 1 s, not before";
    EXPECT_EQ(effect == nullptr, c.destroys) << (c.destroys ? "destroyed" : "hidden, and still there");
}

// Hidden half-way and shown again a quarter second later: the deactivators count
// a full second from the new showing; the destroyers keep the one time they took at start.
TEST_P(TimedCleanupTest, HiddenBeforeItsTimeAndShownAgain) {
    const TimedCase& c = GetParam();
    Ref<GameObject> effect = Timed(c.kind);
    Script* director = Director();
    // With 60 frames to the second the object is shown on frame 1, hidden on frame 31 and shown
    // again on frame 46.
    director->at[1] = [&] { effect->SetActive(true); };
    director->at[1 + kSecond / 2] = [&] { effect->SetActive(false); };
    director->at[1 + kSecond * 3 / 4] = [&] { effect->SetActive(true); };
    Step(1 + kSecond * 3 / 4);  // up to the new showing
    ASSERT_TRUE(effect && effect->activeSelf());
    // A destroyer starts on frame 2 and is due on frame 62, which is 1 + 15 = 16 frames after
    // frame 46. A deactivator begins anew on frame 46 and needs the full 60, so it hides on frame
    // 106.
    const int expected = c.destroys ? c.framesToStart() + kSecond / 4 : kSecond;
    EXPECT_EQ(FramesUntilGone(effect, 2 * kSecond), expected);
    EXPECT_EQ(effect == nullptr, c.destroys);
}

// The last argument names each test after its case. GoogleTest requires such names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, TimedCleanupTest,
                         ::testing::Values(TimedCase{"AutoDeactivate", Kind::AutoDeactivate, false},
                                           TimedCase{"DeactiveDelay", Kind::DeactiveDelay, false},
                                           TimedCase{"AutoDestroy", Kind::AutoDestroy, true},
                                           TimedCase{"DestroyAfterSomeTime", Kind::DestroyAfterSomeTime, true}),
                         [](const auto& info) { return std::string(info.param.name); });

class SmallBehavioursTest : public HeadlessFixture {
protected:
    Script* Director() { return Create("Director")->AddComponent<Script>(); }
};

TEST_F(SmallBehavioursTest, ADestroyerHiddenAtItsTimeIsDestroyedAllTheSame) {
    GameObject* go = Create("Sparks");
    go->AddComponent<AutoDestroy>()->DestroyTime = 1;
    // The raw pointer would dangle after the destruction, while the reference can be compared with
    // null.
    Ref<GameObject> sparks = go;
    Step();
    sparks->SetActive(false);
    // The object was active from the start, so its countdown began in the single step above and
    // runs out in the last of these 60 frames, though it is hidden throughout.
    Step(kSecond);
    EXPECT_EQ(sparks, nullptr);
}

TEST_F(SmallBehavioursTest, DeactiveDelayWithoutADesignerValueHidesAfterThreeSecondsEachTimeAndForgetsARuntimeChange) {
    GameObject* notice = Create("Notice");
    notice->SetActive(false);
    auto* delay = notice->AddComponent<DeactiveDelay>();
    Script* director = Director();
    director->at[1] = [&] { notice->SetActive(true); };
    Step();
    EXPECT_FLOAT_EQ(delay->_LifeTime, 3);
    // The showing frame does not count towards the delay: 179 more frames leave the notice up and
    // the 180th hides it.
    Step(3 * kSecond - 1);
    EXPECT_TRUE(notice->activeSelf()) << "a frame before 3 s";
    Step();
    EXPECT_FALSE(notice->activeSelf());

    notice->SetActive(true);
    delay->LifeTime = 0.5f;  // changed while shown: this showing keeps its 3 s
    Step(3 * kSecond);
    EXPECT_FALSE(notice->activeSelf());
    EXPECT_FLOAT_EQ(delay->LifeTime, 3) << "hiding puts back the creation value";
}

// Both starting states are needed. A target that begins shown proves the hiding, one that begins
// hidden proves the showing, and together they prove that nothing touches it earlier.
struct MirrorCase {
    const char* name;
    bool targetShown;  // as the scene set it
};

class OnEnableAMirror : public SmallBehavioursTest, public ::testing::WithParamInterface<MirrorCase> {};

TEST_P(OnEnableAMirror, LeavesItsTargetAloneUntilFirstShownThenShowsAndHidesItWithItself) {
    const MirrorCase c = GetParam();
    GameObject* target = Create("Backdrop");
    target->SetActive(c.targetShown);
    GameObject* panel = Create("Panel");
    panel->SetActive(false);
    panel->AddComponent<OnEnableA>()->isvectory = target;
    Step(5);
    EXPECT_EQ(target->activeSelf(), c.targetShown) << "untouched while its object has never been shown";
    Script* director = Director();
    director->at[1] = [&] { panel->SetActive(true); };
    director->at[2] = [&] { panel->SetActive(false); };
    Step();
    EXPECT_TRUE(target->activeSelf());
    Step();
    // The target ends hidden in both cases, so the state the scene gave it is not restored.
    EXPECT_FALSE(target->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Table, OnEnableAMirror,
                         ::testing::Values(MirrorCase{"TargetShown", true}, MirrorCase{"TargetHidden", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallBehavioursTest, ScriptlopMakesOneCopyWhenCreatedAndNoneOnLaterShowings) {
    int copies = 0;
    GameObject* go = Create("Environment");
    go->SetActive(false);
    // The callback runs when a copy of the prefab is built, so the counter gives the number of
    // copies made.
    go->AddComponent<Scriptlop>()->ischeckenviornment = Prefab("Sparkle", [&copies](GameObject&) { ++copies; });
    Step();
    EXPECT_EQ(copies, 0) << "not created while hidden";
    Script* director = Director();
    director->at[1] = [&] { go->SetActive(true); };
    director->at[2] = [&] { go->SetActive(false); };
    director->at[3] = [&] { go->SetActive(true); };
    Step(3);
    EXPECT_EQ(copies, 1);
    EXPECT_NE(GameObject::Find("Sparkle(Clone)"), nullptr);
}

TEST_F(SmallBehavioursTest, TheWebColliderComesOnASecondAfterEachShowingOnTheNearestBoxUpTheTree) {
    // The box sits two levels above the component, with a boxless strand between them, so the
    // search has to go past the direct parent.
    GameObject* web = Create("Web");
    auto* parentBox = web->AddComponent<BoxCollider>();
    parentBox->set_enabled(false);
    GameObject* strand = Create("Strand", web->transform());
    GameObject* knot = Create("Knot", strand->transform());
    knot->SetActive(false);
    knot->AddComponent<AnimationEventReciever>();
    Script* director = Director();
    director->at[1] = [&] { knot->SetActive(true); };
    director->at[1 + kSecond / 2] = [&] { knot->SetActive(false); };
    director->at[1 + kSecond * 3 / 4] = [&] { knot->SetActive(true); };
    Step(1 + kSecond * 3 / 4);
    EXPECT_FALSE(parentBox->enabled()) << "hidden before its second was up";
    EXPECT_FALSE(Logged("Enable web Collider....."));
    // The first showing's second would have ended on frame 61, inside these 59 frames, so a wait
    // that survived the hiding would enable the box too early. The second showing on frame 46 is
    // due on frame 106, one step further on.
    Step(kSecond - 1);
    EXPECT_FALSE(parentBox->enabled()) << "a frame before a second from the new showing";
    Step();
    EXPECT_TRUE(parentBox->enabled());
    EXPECT_TRUE(Logged("Enable web Collider....."));

    // Its own box comes before a parent's.
    GameObject* other = Create("OtherWeb", web->transform());
    auto* ownBox = other->AddComponent<BoxCollider>();
    ownBox->set_enabled(false);
    other->AddComponent<AnimationEventReciever>();
    // The parent's box was enabled by the first half of the test. Turning it off again lets the
    // last check show that the search stopped at the object's own box.
    parentBox->set_enabled(false);
    Step(kSecond + 1);
    EXPECT_TRUE(ownBox->enabled());
    EXPECT_FALSE(parentBox->enabled());
}

TEST_F(SmallBehavioursTest, AWebWithoutABoxColliderSaysSo) {
    // The announcement is logged even when there is no box to enable, and the complaint comes in
    // addition to it.
    Create("Strand")->AddComponent<AnimationEventReciever>();
    Step(kSecond + 1);
    EXPECT_TRUE(Logged("Enable web Collider....."));
    EXPECT_TRUE(Logged("AnimationEventReciever finds no box collider"));
}

// A quaternion and its negative stand for the same rotation, hence the absolute value. For unit
// quaternions the dot product is the cosine of half the angle between them, so this tolerance
// allows about half a degree.
bool SameRotation(Quaternion a, Quaternion b) { return std::abs(Quaternion::Dot(a, b)) > 1 - 1e-5f; }

TEST_F(SmallBehavioursTest, AChainOfOneStaysAsItIsAndAChainOfThreeFacesLinkToLink) {
    auto link = [&](const char* name, Vector3 at, Vector3 euler) {
        GameObject* go = Create(name);
        go->transform()->SetPositionAndRotation(at, Quaternion::Euler(euler));
        return go->transform();
    };
    auto* single = Create("Single")->AddComponent<ChainContainer>();
    Transform* alone = link("Alone", {0, 0, 0}, {10, 20, 30});
    single->Links = {alone};
    auto* chain = Create("Chain")->AddComponent<ChainContainer>();
    Transform* l0 = link("Link0", {0, 0, 0}, {0, 0, 0});
    Transform* l1 = link("Link1", {0, 0, 2}, {0, 0, 0});
    // The direction from link 1 is (2, -1, 0), or about (0.894, -0.447, 0) once normalised. The 45
    // degree tilt differs from what link 1 will get, so taking over that rotation is a visible
    // change.
    Transform* l2 = link("Link2", {2, -1, 2}, {45, 0, 0});
    chain->Links = {l0, l1, l2};
    Script* director = Director();
    director->at[1] = [&] {
        single->UpdateRotation();
        chain->UpdateRotation();
    };
    Step();
    EXPECT_TRUE(SameRotation(alone->rotation(), Quaternion::Euler(10, 20, 30)));
    EXPECT_LT((l0->forward() - Vector3{0, 0, 1}).magnitude(), 1e-4f) << "link 0 faces link 1";
    EXPECT_LT((l1->forward() - (l2->position() - l1->position()).normalized()).magnitude(), 1e-4f)
        << "link 1 faces link 2";
    EXPECT_TRUE(SameRotation(l2->rotation(), l1->rotation())) << "the last takes the rotation of the one before";
    EXPECT_EQ(l2->position(), (Vector3{2, -1, 2})) << "links turn, they do not move";
}

}  // namespace
}  // namespace fh::test
