/*
 * Compares how the singleton bases create, keep and replace their instance across scene loads.
 * Typed tests run the same checks on two groups: Radio and Siren, whose instance moves to the
 * persistent scene and outlives loads, and Board, Gauge and Clock, whose instance goes with its
 * scene. Within the second group, Clock alone is not created on demand.
 */
#include <gtest/gtest.h>

#include "StartupTestSupport.h"
#include "platform/core/FindObjects.h"
#include "common/Singleton.h"
#include "common/SingletonInternal.h"
#include "common/SingletonPro.h"
#include "common/SingletonScene.h"
#include "common/SingletonScenePro.h"

using namespace fh;

namespace {

// `channel` gives the instance a state of its own, so a test can tell a survivor from a fresh
// object.
struct Radio : Singleton<Radio> {
    static constexpr const char* kExpectedName = "Radio";
    int channel = 0;
};
struct Siren : SingletonPro<Siren> {
    static constexpr const char* kExpectedName = "Siren";
    int channel = 0;
};
struct Board : SingletonScene<Board> {};
struct Gauge : SingletonScenePro<Gauge> {};
// Makes the inherited instance() available to the tests under a public name.
struct Clock : SingletonInternal<Clock> {
    static Clock* Current() { return instance(); }
};

template <class T>
class SurvivingSingletonTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        RegisterMarkerScene(1, "Splash");
        engine().RegisterScene(3, "Menu", [](Scene& s) { s.CreateGameObject("MenuCopy")->AddComponent<T>(); });
    }
};

using SurvivingKinds = ::testing::Types<Radio, Siren>;
TYPED_TEST_SUITE(SurvivingSingletonTest, SurvivingKinds);

TYPED_TEST(SurvivingSingletonTest, FirstReadCreatesOneObjectNamedAfterTheTypeThatSurvives) {
    // The fixture is a template, so its members are found only through `this->`.
    this->engine().LoadSceneNow(1);
    TypeParam* first = TypeParam::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), TypeParam::kExpectedName);
    EXPECT_EQ(TypeParam::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<TypeParam>().size(), 1u);
    first->channel = 7;
    this->engine().LoadSceneNow(1);
    this->Step();
    ASSERT_EQ(TypeParam::Instance(), first);
    // The pointer alone would not prove survival, as a new object could get the same address; the
    // 7 set before the load does.
    EXPECT_EQ(first->channel, 7);
    EXPECT_EQ(first->gameObject()->scene(), &this->engine().persistentScene());
}

TYPED_TEST(SurvivingSingletonTest, CopyInALaterSceneDestroysItsOwnObject) {
    this->engine().LoadSceneNow(1);
    // The instance must exist before scene 3 loads; otherwise the scene's copy would be taken as
    // the instance, as the next test shows.
    TypeParam* first = TypeParam::Instance();
    this->engine().LoadSceneNow(3);
    this->Step();
    EXPECT_EQ(TypeParam::Instance(), first);
    // The whole game object goes, not just the duplicate component.
    EXPECT_EQ(GameObject::Find("MenuCopy"), nullptr);
    EXPECT_EQ(FindObjectsOfType<TypeParam>().size(), 1u);
}

TYPED_TEST(SurvivingSingletonTest, InstanceFindsOneAlreadyInTheScene) {
    this->engine().LoadSceneNow(3);
    TypeParam* placed = GameObject::Find("MenuCopy")->template GetComponent<TypeParam>();
    // Nothing has read Instance() before, so the one placed by the scene is adopted and moved to
    // the persistent scene, and no second one is made.
    EXPECT_EQ(TypeParam::Instance(), placed);
    EXPECT_EQ(placed->gameObject()->scene(), &this->engine().persistentScene());
}

template <class T>
class SceneSingletonTest : public test::StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        engine().RegisterScene(3, "Menu", [](Scene& s) {
            s.CreateGameObject("First")->AddComponent<T>();
            s.CreateGameObject("Second")->AddComponent<T>();
        });
        RegisterMarkerScene(4, "Level");
    }
    static T* Current() {
        // The branch not taken is discarded for each type, so a type needs only the accessor its
        // own branch names.
        if constexpr (std::is_same_v<T, Clock>)
            return Clock::Current();
        else
            return T::Instance();
    }
};

using SceneKinds = ::testing::Types<Board, Gauge, Clock>;
TYPED_TEST_SUITE(SceneSingletonTest, SceneKinds);

TYPED_TEST(SceneSingletonTest, FirstCreatedIsKeptUntilItsSceneGoes) {
    this->engine().LoadSceneNow(3);
    this->Step();
    ASSERT_NE(this->Current(), nullptr);
    EXPECT_EQ(this->Current()->gameObject()->name(), "First");
    EXPECT_NE(GameObject::Find("Second"), nullptr) << "a later one is left alone";
    this->engine().LoadSceneNow(4);
    // The first one went with its scene: it counts as absent.
    if constexpr (std::is_same_v<TypeParam, Clock>) {
        EXPECT_EQ(this->Current(), nullptr);
    } else {
        EXPECT_EQ(this->Current()->gameObject()->scene()->buildIndex(), 4) << "a new one, made on demand";
    }
    // Leaving scene 4 also removes the Board or Gauge made there on demand, which frees the place
    // for the new scene's first.
    this->engine().LoadSceneNow(3);
    EXPECT_EQ(this->Current()->gameObject()->name(), "First") << "the new scene's first takes the place";
    EXPECT_EQ(this->Current()->gameObject()->scene()->buildIndex(), 3) << "nothing survives a load";
}

}  // namespace
