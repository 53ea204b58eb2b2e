#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "HeadlessFixture.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/services/prefs/Prefs.h"

using namespace fh;

namespace {

class PrefsTest : public test::HeadlessFixture {
protected:
    std::filesystem::path file() const { return dataDir() / "prefs.sqlite3"; }

    // What another program (the sqlite3 shell) reads from the file right now.
    std::string ReadRaw(const std::string& key) {
        sqlite3* db = nullptr;
        std::string out = "<missing>";
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<no file>";
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT kind || ':' || value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }
};

TEST_F(PrefsTest, MissingKeysAndKeysOfAnotherTypeReadTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "");
    PlayerPrefs::SetString("Coins", "lots");
    EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 9), 9);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Coins", 1.5f), 1.5f);
    PlayerPrefs::SetInt("Coins", 12);
    EXPECT_EQ(PlayerPrefs::GetString("Coins", "x"), "x");
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 12);
}

TEST_F(PrefsTest, WritesReachTheFileAtSaveAndSceneSwitchesOnly) {
    PlayerPrefs::SetInt("lvl", 3);
    EXPECT_EQ(ReadRaw("lvl"), "<missing>");
    PlayerPrefs::Save();
    EXPECT_EQ(ReadRaw("lvl"), "int:3");

    engine().RegisterScene(1, "Next", [](Scene&) {});
    PlayerPrefs::SetFloat("volume", 0.5f);
    PlayerPrefs::SetString("name", "it's \"quoted\"");
    engine().LoadScene(1);
    Step();
    EXPECT_EQ(ReadRaw("volume"), "float:0.5");
    EXPECT_EQ(ReadRaw("name"), "string:it's \"quoted\"");
}

TEST_F(PrefsTest, UnusualFloatsRoundTripAndNeverBlockOtherSaves) {
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min(),
                           -0.0f, std::numeric_limits<float>::max()};
    for (size_t i = 0; i < std::size(cases); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), cases[i]);
    PlayerPrefs::SetInt("Coins", 250);
    EXPECT_TRUE(engine().GetService<Prefs>()->Save());
    EXPECT_EQ(ReadRaw("Coins"), "int:250") << "one odd value must not hold back the rest";
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 250);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i]);
        float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 123.0f);
        if (std::isnan(cases[i])) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(back, cases[i]);
            EXPECT_EQ(std::signbit(back), std::signbit(cases[i]));
        }
    }
}

// Rows another program (the sqlite3 shell, a save editor) put in the file.
TEST_F(PrefsTest, RowsWrittenByOtherProgramsAreCheckedWhenLoaded) {
    engine().GetService<Prefs>()->Shutdown();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('big', 'int', 1099511627776), ('huge', 'float', 1e300), "
                           "('nan', 'float', 'NaN'), ('half', 'float', '0.5'), ('ok', 'int', 7)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("huge", -1.0f), -1.0f) << "outside the range of a float";
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("half"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 7);
    EXPECT_TRUE(Logged("\"big\""));
    EXPECT_TRUE(Logged("\"huge\""));
}

TEST_F(PrefsTest, ValuesSurviveANewEngineOnTheSameFolder) {
    PlayerPrefs::SetInt("Coins", 250);
    PlayerPrefs::SetFloat("f", -2.25f);
    PlayerPrefs::SetString("s", "hello");
    Restart();  // orderly quit saves
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 250);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("f"), -2.25f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "hello");
}

TEST_F(PrefsTest, DeleteAllEmptiesTheStoreAndTheFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("b", 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Save();
    EXPECT_EQ(ReadRaw("a"), "<missing>");
    EXPECT_EQ(ReadRaw("b"), "int:2");
}

TEST_F(PrefsTest, TheFileIsPrivateAndInWalMode) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "prefs.sqlite3-wal"));
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndPlayGoesOnEmpty) {
    PlayerPrefs::SetInt("Coins", 5);
    Restart();
    // Shut the engine's store, then overwrite the file with garbage.
    engine().GetService<Prefs>()->Shutdown();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dataDir() / (std::string("prefs.sqlite3") + suffix));
    {
        std::ofstream out(file(), std::ios::binary);
        out << std::string(4096, '\x5a');
    }
    Restart();
    EXPECT_TRUE(Logged("was damaged"));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    bool movedAside = false;
    for (auto& e : std::filesystem::directory_iterator(dataDir()))
        movedAside |= e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0;
    EXPECT_TRUE(movedAside);
    PlayerPrefs::SetInt("Coins", 7);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 7) << "the fresh store works";
}

TEST_F(PrefsTest, ADamagedFileKeepsItsWriteAheadLogBesideIt) {
    engine().GetService<Prefs>()->Shutdown();
    // What a crash can leave: the newest saves still in the log beside a damaged file.
    auto write = [](const std::filesystem::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    };
    write(file(), std::string(4096, '\x5a'));
    const std::string log(1024, '\x42');
    write(dataDir() / "prefs.sqlite3-wal", log);
    Restart();
    ASSERT_TRUE(Logged("was damaged"));
    std::filesystem::path aside;
    for (auto& e : std::filesystem::directory_iterator(dataDir())) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) aside = e.path();
    }
    ASSERT_FALSE(aside.empty());
    auto asideLog = aside;
    asideLog += "-wal";
    ASSERT_TRUE(std::filesystem::exists(asideLog)) << "the log goes with the file it belongs to";
    std::ifstream in(asideLog, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), log);
}

TEST_F(PrefsTest, WritesAndSavesAreTraced) {
    PlayerPrefs::SetInt("Coins", 3);
    PlayerPrefs::Save();
    auto lines = TraceLines("prefs");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "set \"Coins\" = 3 (int)");
    EXPECT_EQ(lines[1], "saved 1 keys");
}

}  // namespace
