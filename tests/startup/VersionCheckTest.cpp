/*
 * Checks what a start does to the stored preferences, depending on the version recorded in them. A
 * test that needs an earlier run sets its values through the keys and calls Restart; StartFresh
 * then registers scene 0 and loads it, so DeletePreviousData and GameEconomy work on what that run
 * left. Results are read through the keys and PlayerPrefs, from the log, or, where it matters what
 * was really saved, straight from the SQLite file and its copy.
 */
#include <gtest/gtest.h>
#include <algorithm>

#include <sqlite3.h>

#include <filesystem>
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
            // Must come before GameEconomy: a wipe after the seeding would take the seeded values
            // with it.
            go->AddComponent<DeletePreviousData>();
            auto* economy = go->AddComponent<GameEconomy>();
            economy->ResetPreferences = resetPreferences;
            // "levelsUnlock" is listed twice with different values, so a start that seeds shows
            // which entry counts: 6, not 4.
            economy->IntegerPreferences = {{"levelsUnlock", 4}, {"truck0", 1}, {"levelsUnlock", 6}};
            economy->FloatPreferences = {{"musicVolume", 0.5f}};
            economy->StringPreferences = {{"driverName", "Ada"}};
        });
    }
    void StartFresh(bool resetPreferences = false) {
        RegisterStartup(resetPreferences);
        engine().LoadSceneNow(0);
    }

    // A value as the file holds it, read by another connection (the in-memory store
    // would answer whether or not it was saved).
    static std::optional<std::string> ReadFromFile(const std::filesystem::path& file, const std::string& key) {
        sqlite3* db = nullptr;
        std::optional<std::string> out;
        // Read-only mode makes a missing file an open error instead of creating an empty database;
        // the caller then gets nullopt, the same as for a missing key.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &st, nullptr);
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            // The text belongs to the statement and is gone once it is finalized, so it is copied
            // into the string first.
            if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
        // Called after a failed open too: SQLite usually hands out a handle even then, and closing
        // null does nothing.
        sqlite3_close(db);
        return out;
    }
    std::filesystem::path store() const { return dataDir() / "prefs.sqlite3"; }
    std::vector<std::string> Copies() const {
        std::vector<std::string> names;
        for (auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename().string().rfind("prefs.sqlite3.before-", 0) == 0) names.push_back(e.path().filename().string());
        // The directory iterator promises no order, so the names are sorted to make comparisons
        // repeatable.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// A crash right after the check must not wipe again at the next start (and wipe what
// the player did in between): the new version is in the file before anything else runs.
TEST_F(VersionCheckTest, TheWipeAndTheNewVersionReachTheFileAtOnce) {
    keys::CurrentVersion.Set("0.0.9");
    keys::Coins.Set(50);
    Restart();
    StartFresh();
    EXPECT_EQ(ReadFromFile(store(), std::string(keys::CurrentVersion.name)), std::string(kProjectVersion));
    // The check above has shown that the file can be read, so nullopt here means that the row is
    // gone.
    EXPECT_EQ(ReadFromFile(store(), std::string(keys::Coins.name)), std::nullopt);
}

TEST_F(VersionCheckTest, AVersionChangeKeepsACopyOfTheSavedGameFirst) {
    // The slashes would split a file name into directories. In the copy's name each becomes an
    // underscore while the dots stay, giving "0.0.9_.._beta"; the version stored inside the copy
    // is unchanged.
    keys::CurrentVersion.Set("0.0.9/../beta");
    keys::Coins.Set(50);
    Restart();
    StartFresh();
    ASSERT_EQ(Copies(), std::vector<std::string>{"prefs.sqlite3.before-0.0.9_.._beta"});
    auto copy = dataDir() / "prefs.sqlite3.before-0.0.9_.._beta";
    EXPECT_EQ(ReadFromFile(copy, std::string(keys::Coins.name)), "50") << "the copy holds the game before the wipe";
    EXPECT_EQ(ReadFromFile(copy, std::string(keys::CurrentVersion.name)), "0.0.9/../beta");
    EXPECT_EQ(keys::Coins.Get(), 0) << "the game itself reads nothing from the copy";

    // The recorded version is now the running one, so this start leaves the single copy from the
    // first.
    Restart();
    StartFresh();
    EXPECT_EQ(Copies().size(), 1u) << "the same version wipes nothing and copies nothing";
}

TEST_F(VersionCheckTest, AFreshInstallMakesNoCopy) {
    StartFresh();
    EXPECT_TRUE(Copies().empty());
}

TEST_F(VersionCheckTest, FreshInstallRecordsTheVersionAndSeedsOnce) {
    StartFresh();
    EXPECT_EQ(keys::CurrentVersion.Get(), kProjectVersion);
    EXPECT_EQ(keys::FirstTimeInitialize.Get(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), 6);  // the later entry of a name wins
    EXPECT_EQ(PlayerPrefs::GetInt("truck0"), 1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("musicVolume"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("driverName"), "Ada");
    // With no version recorded before, neither the update line nor the up-to-date line is logged.
    EXPECT_FALSE(Logged("Game Updated"));
    EXPECT_FALSE(Logged("Game Version up-to-date: "));
}

struct StoredVersionCase {
    const char* label;
    std::optional<std::string> stored;  // "CurrentVersion" before the start; nothing for a missing key
    const char* line;                   // the log line expected, or null
    // True when the values set before the start are expected to be gone after it.
    bool wiped;
};

class VersionChangeTest : public VersionCheckTest, public ::testing::WithParamInterface<StoredVersionCase> {};

TEST_P(VersionChangeTest, WipesTheStoreUnlessTheVersionIsTheRunningOne) {
    const StoredVersionCase& c = GetParam();
    if (c.stored) keys::CurrentVersion.Set(*c.stored);
    keys::TermsShown.Set(1);
    keys::Coins.Set(50);
    // Marks the seeding as done, so 9 stays in "levelsUnlock" unless a wipe removes the mark; then
    // the seed puts 6 there.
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
    // A null line is turned into an empty string because std::string cannot be built from null.
    // The cases without a line thereby require that "Game Updated" is not logged.
    EXPECT_EQ(Logged("Game Updated"), std::string(c.line ? c.line : "") == "Game Updated");
}

// "Older" and "Missing" both wipe; they differ in the log, since only a recorded version that
// differs is reported as an update.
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
    // 2 is neither of the seed values 4 and 6, so a second seeding could not go unnoticed.
    PlayerPrefs::SetInt("levelsUnlock", 2);
    engine().LoadSceneNow(0);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), 2);
}

TEST_F(VersionCheckTest, ResetPreferencesWipesAndSeedsOnEveryCreation) {
    StartFresh(/*resetPreferences=*/true);
    keys::Coins.Set(75);
    PlayerPrefs::SetInt("levelsUnlock", 2);
    // Loaded again without a Restart: the reset belongs to each creation of the component, not to
    // each run of the game.
    engine().LoadSceneNow(0);
    EXPECT_EQ(keys::Coins.Get(), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("levelsUnlock"), 6);
    // The wipe takes the mark as well, so finding 1 here shows that the second seeding set it
    // again.
    EXPECT_EQ(keys::FirstTimeInitialize.Get(), 1);
}

TEST_F(VersionCheckTest, TheRecordedVersionSurvivesTheRun) {
    StartFresh();
    Restart();
    EXPECT_EQ(keys::CurrentVersion.Get(), kProjectVersion);
}

}  // namespace
