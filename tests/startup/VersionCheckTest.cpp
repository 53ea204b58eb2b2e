#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "StartupTestSupport.h"
#include "platform/core/Version.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "startup/DeletePreviousData.h"
#include "startup/GameEconomy.h"
#include "startup/StoredKeys.h"

using namespace fh;

namespace {

// A start-up scene as the game has it: the version check before the seeding.
class VersionCheckTest : public test::StartupFixture {
protected:
    void RegisterStartup(bool resetPreferences = false) {
        engine().RegisterScene(0, "Consent", [resetPreferences](Scene& s) {
            GameObject* go = s.CreateGameObject("GameStartup");
            go->AddComponent<DeletePreviousData>();
            auto* economy = go->AddComponent<GameEconomy>();
            economy->ResetPreferences = resetPreferences;
            economy->IntegerPreferences = {{"levelsUnlock", 4}, {"truck0", 1}, {"levelsUnlock", 6}};
            economy->FloatPreferences = {{"musicVolume", 0.5f}};
            economy->StringPreferences = {{"driverName", "Ada"}};
        });
    }
    void StartFresh(bool resetPreferences = false) {
        RegisterStartup(resetPreferences);
        engine().LoadSceneNow(0);
    }
};

TEST_F(VersionCheckTest, FreshInstallRecordsTheVersionAndSeedsOnce) {
    StartFresh();
    EXPECT_EQ(keys::CurrentVersion.Get(), kProjectVersion);
    EXPECT_EQ(keys::FirstTimeInitialize.Get(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), 6);  // the later entry of a name wins
    EXPECT_EQ(PlayerPrefs::GetInt("truck0"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("driverName"), "Ada");
    EXPECT_FALSE(Logged("Game Updated"));
    EXPECT_FALSE(Logged("Game Version up-to-date: "));
}

struct StoredVersionCase {
    const char* label;
    std::optional<std::string> stored;  // "CurrentVersion" before the start; nothing for a missing key
    const char* line;                   // the log line expected, or null
    bool wiped;
};

class VersionChangeTest : public VersionCheckTest, public ::testing::WithParamInterface<StoredVersionCase> {};

TEST_P(VersionChangeTest, WipesTheStoreUnlessTheVersionIsTheRunningOne) {
    const StoredVersionCase& c = GetParam();
    if (c.stored) keys::CurrentVersion.Set(*c.stored);
    keys::TermsShown.Set(1);
    keys::Coins.Set(50);
    keys::FirstTimeInitialize.Set(1);
    PlayerPrefs::SetInt("levelsUnlock", 9);
    Restart();
    StartFresh();

    EXPECT_EQ(keys::CurrentVersion.Get(), kProjectVersion);
    EXPECT_EQ(keys::TermsShown.Exists(), !c.wiped) << "the consent answer goes with a wipe";
    EXPECT_EQ(keys::Coins.Get(), c.wiped ? 0 : 50);
    // A wipe also takes the "done" mark, so the seeding runs again.
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), c.wiped ? 6 : 9);
    if (c.line) {
        EXPECT_TRUE(Logged(c.line)) << c.line;
    }
    EXPECT_EQ(Logged("Game Updated"), std::string(c.line ? c.line : "") == "Game Updated");
}

INSTANTIATE_TEST_SUITE_P(
    StoredVersions, VersionChangeTest,
    ::testing::Values(StoredVersionCase{"Same", std::string(kProjectVersion),
                                        nullptr, false},
                      StoredVersionCase{"Older", std::string("0.0.9"), "Game Updated", true},
                      StoredVersionCase{"Missing", std::nullopt, nullptr, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(VersionCheckTest, SameVersionLogsTheVersionLine) {
    keys::CurrentVersion.Set(kProjectVersion);
    Restart();
    StartFresh();
    EXPECT_TRUE(Logged(std::string("Game Version up-to-date: ") + kProjectVersion));
}

TEST_F(VersionCheckTest, SecondCreationOfTheSeederChangesNothing) {
    StartFresh();
    PlayerPrefs::SetInt("levelsUnlock", 2);
    engine().LoadSceneNow(0);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), 2);
}

TEST_F(VersionCheckTest, ResetPreferencesWipesAndSeedsOnEveryCreation) {
    StartFresh(/*resetPreferences=*/true);
    keys::Coins.Set(75);
    PlayerPrefs::SetInt("levelsUnlock", 2);
    engine().LoadSceneNow(0);
    EXPECT_EQ(keys::Coins.Get(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), 6);
    EXPECT_EQ(keys::FirstTimeInitialize.Get(), 1);
}

TEST_F(VersionCheckTest, TheRecordedVersionSurvivesTheRun) {
    StartFresh();
    Restart();
    EXPECT_EQ(keys::CurrentVersion.Get(), kProjectVersion);
}

}  // namespace
