/*
 * Follows the remote game configuration from fetch to use: the fetched text is cached under a
 * stored key, parsed into a ServerGameData record and put in place of the values set in the scene.
 * The fixture restarts the engine with a file or loopback address, loads a scene holding the
 * manager and steps frames until the key appears. The later tests call ServerGameData::Parse
 * directly to pin down its treatment of bad members, int limits, non-objects and deep nesting.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "LoopbackServer.h"
#include "StartupTestSupport.h"
#include "platform/services/remoteconfig/RemoteConfig.h"
#include "startup/DidozuvuduzaDataManager.h"
#include "platform/services/files/BoundedJson.h"
#include "startup/ServerGameData.h"
#include "startup/StoredKeys.h"

using namespace fh;

namespace {

// 45 and 7 differ from every value the tests fetch or store, and from the 0 of an unread member,
// so a check can tell whether the record was replaced.
constexpr float kDesignerAdTime = 45;
constexpr int kDesignerFarmcity = 7;

// The manager in a first scene, fed by a configuration file instead of a server.
class RemoteConfigurationTest : public test::StartupFixture {
protected:
    // Serves `configText` as the value of "FireBaseConfigData"; nothing serves no address at all.
    void Serve(std::optional<std::string> configText) {
        // Without a text the address in the options stays as it is. The quit-grace test relies on
        // this: it sets a server's address itself and calls Serve(nullopt) just to restart and
        // load the scene.
        if (configText) {
            auto file = dataDir() / "served-config.json";
            // The configuration is a JSON text held as a string inside another JSON object, so
            // dump() escapes its quotes. The temporary stream closes at the end of the statement,
            // which puts the whole file on disk before the restart.
            std::ofstream(file) << nlohmann::json{{"FireBaseConfigData", *configText}}.dump();
            options.remoteConfigUrl = "file://" + file.string();
        }
        // The address has to be in the options before the restart, and the scene is registered
        // after it, with the restarted engine.
        Restart();
        engine().RegisterScene(0, "Consent", [](Scene& s) {
            auto* m = s.CreateGameObject("GameDataManager")->AddComponent<DidozuvuduzaDataManager>();
            m->_ServerGameData = ServerGameData{kDesignerAdTime, kDesignerFarmcity};
        });
        engine().LoadSceneNow(0);
    }
    DidozuvuduzaDataManager* Manager() { return DidozuvuduzaDataManager::Instance(); }
    // The key's existence serves as the sign of completion because it is written even without an
    // address, as an empty text. It says nothing about a second fetch once the key is in the
    // store.
    bool FetchHandled() {
        return StepUntil([] { return keys::FireBaseConfigData.Exists(); });
    }
};

TEST_F(RemoteConfigurationTest, WithoutNetworkTheDesignerRecordStaysAndAnEmptyTextIsCached) {
    Serve(std::nullopt);
    ASSERT_TRUE(FetchHandled());
    EXPECT_FLOAT_EQ(Manager()->_ServerGameData.TimeToForceDisplayAd, kDesignerAdTime);
    EXPECT_EQ(Manager()->_ServerGameData.farmcity, kDesignerFarmcity);
    EXPECT_EQ(keys::FireBaseConfigData.Get(), "");
}

TEST_F(RemoteConfigurationTest, LevelStartedBeforeTheFetchCompletesReadsTheDesignerValue) {
    Serve(R"({"TimeToForceDisplayAd": 30})");
    // No frame has been stepped since the scene was loaded, so the record still holds 45 here and
    // turns to 30 only once the fetch is handled.
    EXPECT_FLOAT_EQ(Manager()->_ServerGameData.TimeToForceDisplayAd, kDesignerAdTime);
    ASSERT_TRUE(FetchHandled());
    EXPECT_FLOAT_EQ(Manager()->_ServerGameData.TimeToForceDisplayAd, 30);
}

// A served text and the record expected after it; the label becomes the test's name.
struct FetchedCase {
    const char* label;
    const char* text;
    float adTime;
    int farmcity;
};

class FetchedTextTest : public RemoteConfigurationTest, public ::testing::WithParamInterface<FetchedCase> {};

TEST_P(FetchedTextTest, FetchedTextIsCachedAndApplied) {
    const FetchedCase& c = GetParam();
    Serve(c.text);
    ASSERT_TRUE(FetchHandled());
    EXPECT_EQ(keys::FireBaseConfigData.Get(), c.text) << "cached whatever it holds";
    EXPECT_EQ(Manager()->ConfigDataString, c.text);
    EXPECT_FLOAT_EQ(Manager()->_ServerGameData.TimeToForceDisplayAd, c.adTime);
    EXPECT_EQ(Manager()->_ServerGameData.farmcity, c.farmcity);
}

// Any JSON object replaces the whole record, so a missing member becomes 0 and does not keep the
// designer's value: the ad time alone gives 30 and 0, not 30 and 7. Text that is no object leaves
// 45 and 7 in place.
INSTANTIATE_TEST_SUITE_P(
    Texts, FetchedTextTest,
    ::testing::Values(FetchedCase{"OnlyAdTime", R"({"TimeToForceDisplayAd": 30})", 30, 0},
                      FetchedCase{"Both", R"({"TimeToForceDisplayAd": 12.5, "farmcity": 3, "extra": true})", 12.5f, 3},
                      FetchedCase{"NeitherMember", R"({"somethingElse": 1})", 0, 0},
                      FetchedCase{"NotJson", "ad time: 30", kDesignerAdTime, kDesignerFarmcity},
                      FetchedCase{"NotAnObject", "[30, 3]", kDesignerAdTime, kDesignerFarmcity},
                      FetchedCase{"WrongTypeLeavesOnlyThatFieldAtZero",
                                  R"({"TimeToForceDisplayAd": "30", "farmcity": 3})", 0, 3}),
    [](const auto& info) { return std::string(info.param.label); });

// The game quit while the server was still answering: the answer that came within the
// quit's grace is the next run's configuration, even offline.
TEST_F(RemoteConfigurationTest, AnAnswerThatCameDuringTheQuitGraceIsUsedByTheNextRun) {
    constexpr const char* kText = R"({"farmcity": 5})";
    // Declared in the test's own scope, so the server outlives the restart below and can still
    // answer while the first run quits.
    test::LoopbackServer late([&](httplib::Server& s, test::LoopbackServer&) {
        s.Get("/config", [&](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            r.set_content(nlohmann::json{{"FireBaseConfigData", kText}}.dump(), "application/json");
        });
    });
    options.remoteConfigUrl = late.Url("/config");
    Serve(std::nullopt);
    Step();
    // The answer takes at least 300 ms, so it must still be pending here; otherwise the test would
    // not exercise the quit at all.
    ASSERT_TRUE(engine().GetService<RemoteConfig>()->RealWorldWorkPending());

    // The second run gets no address, so a farmcity of 5 can only come from the answer received by
    // the first.
    options.remoteConfigUrl.clear();
    Serve(std::nullopt);  // the quit of the first run waits for the answer
    ASSERT_TRUE(FetchHandled());
    EXPECT_EQ(keys::FireBaseConfigData.Get(), kText);
    EXPECT_EQ(Manager()->_ServerGameData.farmcity, 5);
}

TEST_F(RemoteConfigurationTest, TextThatIsNotJsonIsReportedAndChangesNothing) {
    Serve("{ broken");
    ASSERT_TRUE(FetchHandled());
    EXPECT_TRUE(Logged("Remote game configuration ignored"));
}

TEST_F(RemoteConfigurationTest, CachedTextCanBeAppliedFromTheStore) {
    Serve(std::nullopt);
    ASSERT_TRUE(FetchHandled());
    // The fetch has to be handled first, because it writes its empty text to this same key and
    // could replace the one set here.
    keys::FireBaseConfigData.Set(R"({"TimeToForceDisplayAd": 90, "farmcity": 2})");
    Manager()->SetDataFromPrefs();
    EXPECT_FLOAT_EQ(Manager()->_ServerGameData.TimeToForceDisplayAd, 90);
    EXPECT_EQ(Manager()->_ServerGameData.farmcity, 2);
}

TEST_F(RemoteConfigurationTest, ManagerSurvivesSceneLoadsAndLogsTheStartUpEvent) {
    Serve(std::nullopt);
    Step();
    EXPECT_TRUE(engine().log().Contains("SplashScreen", "analytics"));
    RegisterMarkerScene(1, "Splash");
    // This load replaces the scene the manager was created in; it stays reachable because its
    // object belongs to the persistent scene.
    engine().LoadSceneNow(1);
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->gameObject()->scene(), &engine().persistentScene());
}

// One member of the wrong type or range must not cost the others.
struct MemberCase {
    const char* label;
    const char* text;
    float adTime;
    int farmcity;
};

class ServerGameDataTest : public ::testing::TestWithParam<MemberCase> {};

// Each text has exactly one bad member: parsing still succeeds, that member reads as 0, the other
// keeps its value, and a single warning is given.
TEST_P(ServerGameDataTest, BadMemberIsZeroAndTheRestIsRead) {
    const MemberCase& c = GetParam();
    std::string error;
    std::vector<std::string> warnings;
    auto data = ServerGameData::Parse(c.text, error, &warnings);
    ASSERT_TRUE(data) << error;
    EXPECT_FLOAT_EQ(data->TimeToForceDisplayAd, c.adTime);
    EXPECT_EQ(data->farmcity, c.farmcity);
    EXPECT_EQ(warnings.size(), 1u);
}

// The range cases sit just outside what fits: 2147483648 and -2147483649 are one past the int
// limits, and 1e39 is above the largest float, about 3.4e38, though a double can hold it.
INSTANTIATE_TEST_SUITE_P(
    Members, ServerGameDataTest,
    ::testing::Values(MemberCase{"AdTimeAsString", R"({"TimeToForceDisplayAd": "30", "farmcity": 4})", 0, 4},
                      MemberCase{"FarmcityAsString", R"({"TimeToForceDisplayAd": 30, "farmcity": "4"})", 30, 0},
                      MemberCase{"FarmcityAboveInt", R"({"TimeToForceDisplayAd": 30, "farmcity": 2147483648})", 30, 0},
                      MemberCase{"FarmcityBelowInt", R"({"TimeToForceDisplayAd": 30, "farmcity": -2147483649})", 30, 0},
                      MemberCase{"FarmcityFraction", R"({"TimeToForceDisplayAd": 30, "farmcity": 2.5})", 30, 0},
                      MemberCase{"AdTimeBeyondFloat", R"({"TimeToForceDisplayAd": 1e39, "farmcity": 4})", 0, 4},
                      MemberCase{"AdTimeNull", R"({"TimeToForceDisplayAd": null, "farmcity": 4})", 0, 4},
                      MemberCase{"FarmcityObject", R"({"TimeToForceDisplayAd": 30, "farmcity": {}})", 30, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ServerGameDataEdges, WholeNumbersAtTheIntLimitsAreKept) {
    std::string error;
    auto high = ServerGameData::Parse(R"({"farmcity": 2147483647})", error);
    auto low = ServerGameData::Parse(R"({"farmcity": -2147483648})", error);
    // Written with a decimal point but whole in value, so it is accepted, unlike the 2.5 above.
    auto whole = ServerGameData::Parse(R"({"farmcity": 8.0})", error);
    ASSERT_TRUE(high && low && whole);
    EXPECT_EQ(high->farmcity, std::numeric_limits<int>::max());
    EXPECT_EQ(low->farmcity, std::numeric_limits<int>::min());
    EXPECT_EQ(whole->farmcity, 8);
}

TEST(ServerGameDataEdges, NonObjectTextsFailWithAReason) {
    // "30", "\"text\"", "[]" and "null" are valid JSON but no objects; the others do not parse at
    // all. Both kinds must fill in the error.
    for (const char* text : {"", "NaN", "30", "\"text\"", "[]", "null", "{\"a\":"}) {
        std::string error;
        EXPECT_FALSE(ServerGameData::Parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The text comes from a server; a document nested past any use is refused as a whole,
// at the limit it is still read.
TEST(ServerGameDataEdges, NestingIsBounded) {
    // The outer object counts as one level, so depth - 1 arrays go inside it: nested(3) gives
    // {"farmcity": 3, "x": [[]]}.
    auto nested = [](std::size_t depth) {
        return R"({"farmcity": 3, "x": )" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    std::string error;
    auto atLimit = ServerGameData::Parse(nested(BoundedJson::kDefaultMaxDepth), error);
    ASSERT_TRUE(atLimit) << error;
    EXPECT_EQ(atLimit->farmcity, 3);
    EXPECT_FALSE(ServerGameData::Parse(nested(BoundedJson::kDefaultMaxDepth + 1), error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    // Far past the limit the result must still be an ordinary failure; a parser recursing once per
    // level could exhaust the stack on such a text.
    EXPECT_FALSE(ServerGameData::Parse(nested(100000), error));
}

}  // namespace
