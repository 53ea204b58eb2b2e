/*
 * Drives the preferences store through a headless engine and checks what it leaves in memory, in
 * the log and in the SQLite file. Most tests write through PlayerPrefs, then save or restart the
 * engine, and read the result back through PlayerPrefs or through a separate SQLite connection
 * that knows nothing of the engine. Tests that alter the file themselves shut the Prefs service
 * first and call Restart() afterwards, so that a newly opened store meets the altered file. The
 * data folder is what one run hands to the next, and files set aside are found there by the start
 * of their name.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <iterator>
#include <limits>
#include <set>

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
        // Three outcomes are told apart: a file that cannot be opened, a key without a row, and a
        // row as text. Opening read-only matters, because a plain open would create the file and
        // hide that it was absent.
        sqlite3* db = nullptr;
        std::string out = "<missing>";
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "<no file>";
        sqlite3_stmt* st = nullptr;
        // Kind and value are joined in SQL so that one comparison checks both: an int 3 comes back
        // as "int:3", a float 0.5 as "float:0.5".
        sqlite3_prepare_v2(db, "SELECT kind || ':' || value FROM prefs WHERE key = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The text belongs to the statement, so it is copied into out before the statement is
        // finalized.
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // SQLite refuses to close a connection that still has an open statement, hence this order.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return out;
    }

    // Runs SQL on the store file as another program would, with the engine's store shut.
    void WriteFileWith(const std::string& sql) {
        // The store lets go of the file before it is replaced; callers must Restart() to get a
        // working store again.
        engine().GetService<Prefs>()->Shutdown();
        // The log and shared-memory files go too, or SQLite could take an old log for part of the
        // new database.
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(dataDir() / (std::string("prefs.sqlite3") + suffix));
        sqlite3* db = nullptr;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
        // The message is copied before SQLite's buffer is freed, and the connection is closed
        // before the check below can return early. On success err stays null.
        std::string message = err ? err : "";
        sqlite3_free(err);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << message;
    }

    // Lists the main files set aside, one per store: a "-wal" or "-shm" companion shares the
    // prefix but is left out, so a damaged file moved with its log still counts as one. The infix
    // picks the kind, ".damaged-" for refused stores or ".before-" for copies made by KeepCopy().
    std::vector<std::filesystem::path> Aside(std::string_view infix = ".damaged-") const {
        std::vector<std::filesystem::path> found;
        const std::string prefix = "prefs.sqlite3" + std::string(infix);
        for (auto& e : std::filesystem::directory_iterator(dataDir())) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm")) found.push_back(e.path());
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Counts lines, not occurrences: a line holding the text twice adds one.
    int LinesWith(std::string_view text) const {
        int n = 0;
        for (auto& line : LogLines()) n += line.find(text) != std::string::npos;
        return n;
    }
};

// A file that cannot be opened gives an empty string, not an error; TriggerReproducer() relies on
// that.
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Without the environment variable the path is relative to the working directory, so the tests
// must then be started from the source root.
std::filesystem::path TestData(const std::string& relative) {
    const char* root = std::getenv("FARMHAUL_SOURCE_DIR");
    return std::filesystem::path(root ? root : ".") / "tests" / "data" / relative;
}

TEST_F(PrefsTest, MissingKeysAndKeysOfAnotherTypeReadTheDefault) {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "");
    // A key holds one value of one kind. While it is a string, number reads fall back to the
    // caller's default instead of converting, yet HasKey() still finds it; the later SetInt()
    // replaces the string, so the string read falls back in turn.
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
    // "<missing>" and not "<no file>": the store has already created its file, but the new value
    // is still only in memory.
    EXPECT_EQ(ReadRaw("lvl"), "<missing>");
    PlayerPrefs::Save();
    EXPECT_EQ(ReadRaw("lvl"), "int:3");

    engine().RegisterScene(1, "Next", [](Scene&) {});
    PlayerPrefs::SetFloat("volume", 0.5f);
    // The single quote would end an SQL literal if the value were pasted into a statement, so this
    // also checks how values are passed.
    PlayerPrefs::SetString("name", "it's \"quoted\"");
    // No Save() from here on: the scene switch alone has to bring both values to the file.
    engine().LoadScene(1);
    Step();
    EXPECT_EQ(ReadRaw("volume"), "float:0.5");
    EXPECT_EQ(ReadRaw("name"), "string:it's \"quoted\"");
}

TEST_F(PrefsTest, UnusualFloatsRoundTripAndNeverBlockOtherSaves) {
    // SQLite stores a bound NaN as NULL, which a NOT NULL value column refuses, so one such value
    // written plainly could fail the save it is part of. The others sit at the edges of what a
    // float can hold.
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
        // The default 123 is none of the cases, so a lost key cannot pass for a value read back.
        float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 123.0f);
        // NaN is unequal to itself, so EXPECT_EQ would fail even on a correct round trip.
        if (std::isnan(cases[i])) {
            EXPECT_TRUE(std::isnan(back));
        } else {
            EXPECT_EQ(back, cases[i]);
            // -0.0f == 0.0f holds, so only the sign bit shows whether the minus survived.
            EXPECT_EQ(std::signbit(back), std::signbit(cases[i]));
        }
    }
}

// Rows another program (the sqlite3 shell, a save editor) put in the file.
TEST_F(PrefsTest, RowsWrittenByOtherProgramsAreCheckedWhenLoaded) {
    // The table was created when the engine's store opened, so the rows can be inserted without a
    // CREATE.
    engine().GetService<Prefs>()->Shutdown();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // 1099511627776 is 2 to the power 40 and does not fit a 32-bit int; 1e300 is far above the
    // largest float, about 3.4e38. The quoted '0.5' arrives as text and must still be read as a
    // number.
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
    // A row that is refused is named in the log, so its loss can be traced.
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
    // The deletion and the new key wait for the same save, which must remove the row already in
    // the file and still write "b".
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("b", 2);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::Save();
    EXPECT_EQ(ReadRaw("a"), "<missing>");
    EXPECT_EQ(ReadRaw("b"), "int:2");
}

TEST_F(PrefsTest, TheFileIsPrivateAndInWalModeWithFullSync) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // SQLite normally deletes the log when the last connection closes cleanly, so this has to be
    // checked while the engine's store is open.
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "prefs.sqlite3-wal"));
    EXPECT_TRUE(engine().GetService<Prefs>()->durable()) << "a finished save must survive a power cut";
}

// When ours is true the file must be kept and its data read; when false exactly one file must be
// set aside and a new store started.
struct SchemaCase {
    const char* name;
    std::string sql;  // run on an empty file before the store opens
    bool ours;
};

// The schema the store accepts. It ends in a semicolon so that callers can append further
// statements, as the index case does.
std::string GameTable() {
    return "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
           "value NOT NULL);";
}

class PrefsSchemaTest : public PrefsTest, public ::testing::WithParamInterface<SchemaCase> {};

// Each foreign schema either refuses every save for ever or takes them while reporting
// success; the store must see it at open, put the file aside and work with a new one.
TEST_P(PrefsSchemaTest, OnlyTheGamesSchemaIsUsed) {
    const SchemaCase& c = GetParam();
    WriteFileWith(c.sql);
    Restart();
    EXPECT_EQ(Logged("was damaged"), !c.ours);
    EXPECT_EQ(Aside().size(), c.ours ? 0u : 1u);
    if (c.ours) EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 40) << "the saved game is read";

    // From here both kinds of case are held to the same standard. Save() returning true is not
    // enough, because a trigger can swallow a row without an error, so the row is also read from
    // outside.
    PlayerPrefs::SetInt("Coins", 77);
    EXPECT_TRUE(engine().GetService<Prefs>()->Save());
    EXPECT_EQ(ReadRaw("Coins"), "int:77") << "the save reached the file";
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 77);
    // The same query had to be true for a foreign schema before this restart, so the check depends
    // on Logged() covering the latest run only.
    EXPECT_FALSE(Logged("was damaged")) << "the new store is the game's";
}

// The fallback text is not valid SQL, so WriteFileWith() fails with an error. An empty script
// would run without complaint and hide that the data file was not found.
std::string TriggerReproducer() {
    std::string sql = ReadText(TestData("store/prefs-trigger-swallows-saves.sql"));
    return sql.empty() ? "reproducer missing" : sql;
}

// The generated parameters read the trigger script at registration, so FARMHAUL_SOURCE_DIR must be
// set before the program starts. Each case name becomes part of a test name and must be unique,
// with only letters, digits and underscores. The index case allows one row per kind, so a second
// int key would be refused.
INSTANTIATE_TEST_SUITE_P(
    Schemas, PrefsSchemaTest,
    ::testing::Values(SchemaCase{"TheGames", GameTable() + "INSERT INTO prefs VALUES ('Coins', 'int', 40);", true},
                      SchemaCase{"ExtraNotNullColumn",
                                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN "
                                 "('int','float','string')), value NOT NULL, owner TEXT NOT NULL);",
                                 false},
                      SchemaCase{"PrefsIsAView",
                                 "CREATE TABLE data(k TEXT, t TEXT, v); "
                                 "CREATE VIEW prefs AS SELECT k AS key, t AS kind, v AS value FROM data;",
                                 false},
                      SchemaCase{"TriggerSwallowsSaves", TriggerReproducer(), false},
                      SchemaCase{"ExtraUniqueIndex", GameTable() + "CREATE UNIQUE INDEX one_kind ON prefs(kind);", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, TwoDamagedStoresInOneSecondAreBothKept) {
    const std::string first(4096, '\x5a'), second(4096, '\x33');
    // The rounds follow each other at once, so names that differ only by the second could clash.
    // Different bytes in each file show which one was lost if that happens.
    for (const std::string* bytes : {&first, &second}) {
        engine().GetService<Prefs>()->Shutdown();
        std::filesystem::remove(dataDir() / "prefs.sqlite3-wal");
        std::filesystem::remove(dataDir() / "prefs.sqlite3-shm");
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before Restart().
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << *bytes;
        Restart();
    }
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 2u) << "the second copy must not replace the first";
    std::set<std::string> contents{ReadText(aside[0]), ReadText(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

// Permissions do not bind root: these cases only mean something for a player's account.
class PrefsReadOnlyTest : public PrefsTest {
protected:
    // Leaves a saved store holding 30 coins with the service shut, so that a test can change
    // permissions before its own Restart() opens the file. As root the test body is skipped,
    // though TearDown() still runs.
    void SetUp() override {
        PrefsTest::SetUp();
        if (::geteuid() == 0) GTEST_SKIP() << "running as root: file permissions are not enforced";
        PlayerPrefs::SetInt("Coins", 30);
        Restart();
        engine().GetService<Prefs>()->Shutdown();
    }
    void TearDown() override {
        // Entries cannot be removed from a folder without write permission, so the owner's rights
        // come back before the base class tears down.
        std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_all);
        PrefsTest::TearDown();
    }

    // Call this after the Restart() that met the read-only store. The log is counted before and
    // after two failed saves: one line both times means that the saves added none.
    void ExpectReportedOnceAndUnsaved() {
        Prefs& prefs = *engine().GetService<Prefs>();
        EXPECT_FALSE(prefs.writable());
        EXPECT_EQ(LinesWith("progress made in this run will not be saved"), 1);
        PlayerPrefs::SetInt("Coins", 31);
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 31) << "play goes on in memory";
        EXPECT_FALSE(prefs.Save());
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(LinesWith("Preferences"), 1) << "one line at start, none per save";
        EXPECT_TRUE(Aside().empty()) << "a store that cannot be written is not damaged";
    }
};

TEST_F(PrefsReadOnlyTest, AReadOnlyFileIsReportedOnceAndStillRead) {
    std::filesystem::permissions(file(), std::filesystem::perms::owner_read);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 30) << "what it holds is read";
    ExpectReportedOnceAndUnsaved();
}

TEST_F(PrefsReadOnlyTest, AReadOnlyFolderIsReportedOnce) {
    // Read permission lets Aside() list the folder and execute permission lets files in it be
    // reached. Without write permission SQLite cannot create its companion files, and this test
    // makes no claim that the saved coins are read.
    std::filesystem::permissions(dataDir(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Restart();
    ExpectReportedOnceAndUnsaved();
}

TEST_F(PrefsTest, AWritableStoreSaysSo) { EXPECT_TRUE(engine().GetService<Prefs>()->writable()); }

TEST_F(PrefsTest, CopiesKeepTheSavedGameAndOnlyTheNewestThree) {
    Prefs& prefs = *engine().GetService<Prefs>();
    PlayerPrefs::SetInt("Coins", 1);
    // Slashes and the newline become underscores while dots stay, so the label turns into one
    // harmless file name instead of a path.
    auto copy = prefs.KeepCopy("1.0/../../x\n");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent_path(), dataDir()) << "the label never leaves the folder";
    EXPECT_EQ(copy->filename().string(), "prefs.sqlite3.before-1.0_.._.._x_");
    struct stat st {};
    ASSERT_EQ(::stat(copy->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Times set apart by hand: file times of copies made in one instant may tie.
    auto stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(10);
    // Ten hours back, so that even the copy stamped four hours later is older than one made now.
    std::filesystem::last_write_time(*copy, stamp);
    std::vector<std::filesystem::path> made{*copy};
    for (int coins = 2; coins <= 4; ++coins) {
        PlayerPrefs::SetInt("Coins", coins);
        auto next = prefs.KeepCopy("v" + std::to_string(coins));
        ASSERT_TRUE(next);
        std::filesystem::last_write_time(*next, stamp + std::chrono::hours(coins));
        made.push_back(*next);
    }
    // The fifth copy. Those before it are stamped at 0, 2, 3 and 4 hours past the base time, so
    // with three kept the first and "v2" go, while "v3", "v4" and this one stay.
    auto again = prefs.KeepCopy("v4");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->filename().string(), "prefs.sqlite3.before-v4-2") << "a copy never replaces another";

    auto kept = Aside(".before-");
    EXPECT_EQ(kept.size(), Prefs::kMaxCopies);
    EXPECT_FALSE(std::filesystem::exists(made[0])) << "the oldest goes";
    EXPECT_FALSE(std::filesystem::exists(made[1]));
    EXPECT_TRUE(std::filesystem::exists(made[3]));

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(made[3].c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st2 = nullptr;
    // Coins was set to 4 just before this copy was made, with no Save() in between, so the copy
    // must include values not yet saved.
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'Coins'", -1, &st2, nullptr);
    ASSERT_EQ(sqlite3_step(st2), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st2, 0), 4) << "the copy holds what was in memory when it was made";
    sqlite3_finalize(st2);
    sqlite3_close(db);
}

TEST_F(PrefsTest, ADamagedFileIsMovedAsideAndPlayGoesOnEmpty) {
    PlayerPrefs::SetInt("Coins", 5);
    // Restarting writes the 5 coins to the file, so the 0 expected later shows that the old value
    // really is gone.
    Restart();
    // Shut the engine's store, then overwrite the file with garbage.
    engine().GetService<Prefs>()->Shutdown();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(dataDir() / (std::string("prefs.sqlite3") + suffix));
    {
        // The block ends the stream's life, which flushes the garbage before Restart() opens the
        // file.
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
    // The log is left in place on purpose here. Its bytes are no valid log either, but they must
    // still arrive unchanged beside the file set aside.
    write(dataDir() / "prefs.sqlite3-wal", log);
    Restart();
    ASSERT_TRUE(Logged("was damaged"));
    std::filesystem::path aside;
    for (auto& e : std::filesystem::directory_iterator(dataDir())) {
        std::string name = e.path().filename().string();
        if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && !name.ends_with("-wal") && !name.ends_with("-shm"))
            aside = e.path();
    }
    ASSERT_FALSE(aside.empty());
    auto asideLog = aside;
    // Appends to the file name itself; the /= operator would name a file inside a folder.
    asideLog += "-wal";
    ASSERT_TRUE(std::filesystem::exists(asideLog)) << "the log goes with the file it belongs to";
    std::ifstream in(asideLog, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), log);
}

TEST_F(PrefsTest, WritesAndSavesAreTraced) {
    PlayerPrefs::SetInt("Coins", 3);
    PlayerPrefs::Save();
    auto lines = TraceLines("prefs");
    // Exactly one line per write and one per save: any further trace from this service breaks the
    // test.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "set \"Coins\" = 3 (int)");
    EXPECT_EQ(lines[1], "saved 1 keys");
}

}  // namespace
