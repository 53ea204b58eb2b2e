/*
 * Checks that files in the data folder are private to their owner, that moving files aside does
 * not overwrite others, and that JSON nested too deeply is refused. The folder tests work in
 * temporary directories and read modes back from the file system, with the umask varied to show
 * that the result does not depend on it. The last test starts the platform with several services,
 * lets them write, shuts it down and inspects what they left behind.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "HeadlessFixture.h"
#include "platform/boot/Platform.h"
#include "platform/core/Engine.h"
#include "platform/services/analytics/Analytics.h"
#include "platform/services/files/BoundedJson.h"
#include "platform/services/files/DataFolder.h"
#include "platform/services/prefs/Prefs.h"
#include "platform/services/remoteconfig/RemoteConfig.h"

namespace fh {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Keeps the permission bits together with set-id and sticky, and drops the file type. A failed
// stat gives 0xffff, which no masked mode can equal, so a missing file fails the comparison
// instead of matching by accident.
unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0xffff;
}

// A file that cannot be opened reads as an empty string, so existence has to be checked separately
// where it matters.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary | std::ios::trunc) << text; }

// Sets a umask for one test and puts the old one back.
class UmaskScope {
public:
    // umask can only be read by setting it, and the call returns the previous value. The mask
    // belongs to the whole process, so it must be restored even when an ASSERT leaves the test
    // early; the destructor sees to that.
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }

private:
    mode_t old_;
};

class DataFolderTest : public ::testing::TestWithParam<mode_t> {
protected:
    // Created with the fixture, before the test body changes the umask, so the outer directory
    // stays usable under any of the masks.
    test::TempDir dir_;
};

// Whatever the umask lets through or takes away, the player's files are theirs alone.
TEST_P(DataFolderTest, FoldersAre0700AndFiles0600UnderAnyUmask) {
    UmaskScope mask(GetParam());
    // Two missing levels, so that the mode of the folder made on the way is checked as well as
    // that of the last one.
    const fs::path folder = dir_.path() / "a" / "b";
    std::string error;
    ASSERT_TRUE(DataFolder::Create(folder, &error)) << error;
    EXPECT_EQ(ModeOf(dir_.path() / "a"), 0700u);
    EXPECT_EQ(ModeOf(folder), 0700u);

    ASSERT_TRUE(DataFolder::WriteAtomically(folder / "f.json", "{}", true, &error)) << error;
    EXPECT_EQ(ModeOf(folder / "f.json"), 0600u);
    EXPECT_EQ(Read(folder / "f.json"), "{}");
    EXPECT_FALSE(fs::exists(folder / "f.json.tmp"));
    ASSERT_TRUE(DataFolder::CreatePrivateFile(folder / "g"));
    EXPECT_EQ(ModeOf(folder / "g"), 0600u);
    // The flags hold no O_CREAT and the file does not exist yet, so OpenPrivate has to create it
    // itself.
    int fd = DataFolder::OpenPrivate(folder / "h", O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(folder / "h"), 0600u);
}

// 0 takes nothing away and 0277 takes even the owner's write bit: a plain mkdir with 0700 would
// end as 0500, and "b" could then not be made inside "a" by an ordinary user. The modes therefore
// have to be set explicitly after creation.
INSTANTIATE_TEST_SUITE_P(Umasks, DataFolderTest, ::testing::Values(mode_t{022}, mode_t{0}, mode_t{077}, mode_t{0277}));

TEST(DataFolder, AFileAnEarlierBuildLeftReadableIsNarrowedWhenOpened) {
    test::TempDir dir;
    const fs::path file = dir.path() / "events.jsonl";
    Write(file, "x\n");
    // Starts at 0644. The mode given to open applies only to files it creates, so an existing one
    // has to be narrowed separately.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    int fd = DataFolder::OpenPrivate(file, O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(Read(file), "x\n") << "opening never truncates";
}

TEST(DataFolder, ACreatedFolderCannotBeAFile) {
    test::TempDir dir;
    Write(dir.path() / "file", "x");
    std::string error;
    EXPECT_FALSE(DataFolder::Create(dir.path() / "file" / "below", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    // An existing path is accepted only if it is a folder; a plain file of that name is an error
    // too.
    EXPECT_FALSE(DataFolder::Create(dir.path() / "file", &error));
}

// Three refusals in one second, and a name already taken by something else: each file
// aside keeps its own contents, and companions travel under the same new name.
TEST(DataFolder, AMovedAsideFileNeverReplacesAnother) {
    test::TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    std::vector<fs::path> aside;
    for (int i = 0; i < 3; ++i) {
        // The round number in both texts ties each store to its own log, so a swap or an overwrite
        // shows up below.
        Write(file, "store " + std::to_string(i));
        Write(dir.path() / "prefs.sqlite3-wal", "log " + std::to_string(i));
        std::string error;
        // No "-shm" file exists here: a companion that is missing is simply passed by and does not
        // make the move fail.
        auto moved = DataFolder::MoveAside(file, "damaged", {"-wal", "-shm"}, &error);
        ASSERT_TRUE(moved) << error;
        aside.push_back(*moved);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(aside[i]);
        EXPECT_EQ(aside[i].parent_path(), dir.path());
        EXPECT_EQ(aside[i].filename().string().rfind("prefs.sqlite3.damaged-", 0), 0u);
        EXPECT_EQ(Read(aside[i]), "store " + std::to_string(i));
        fs::path log = aside[i];
        // += appends to the name itself, where / would add a new path element.
        log += "-wal";
        EXPECT_EQ(Read(log), "log " + std::to_string(i));
    }
}

TEST(DataFolder, ANameTakenOnlyByACompanionIsPassedOver) {
    test::TempDir dir;
    const fs::path base = dir.path() / "x.before-1";
    Write(dir.path() / "x.before-1-wal", "someone else's log");
    // The name itself is free, but its "-wal" is taken, and using it would pair the moved file
    // with a foreign log. The search goes on with "-2", and with "-3" once that is taken as well.
    EXPECT_EQ(DataFolder::FreeName(base, {"-wal"}), dir.path() / "x.before-1-2");
    Write(dir.path() / "x.before-1-2", "taken");
    EXPECT_EQ(DataFolder::FreeName(base, {"-wal"}), dir.path() / "x.before-1-3");
    EXPECT_EQ(DataFolder::FreeName(dir.path() / "free"), dir.path() / "free");
}

TEST(DataFolder, RenameNoReplaceRefusesAnExistingName) {
    test::TempDir dir;
    Write(dir.path() / "a", "a");
    Write(dir.path() / "b", "b");
    // A plain rename would silently replace "b"; here the call must fail with EEXIST and leave it
    // as it was.
    EXPECT_FALSE(DataFolder::RenameNoReplace(dir.path() / "a", dir.path() / "b"));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(Read(dir.path() / "b"), "b");
    EXPECT_TRUE(DataFolder::RenameNoReplace(dir.path() / "a", dir.path() / "c"));
    EXPECT_EQ(Read(dir.path() / "c"), "a");
    EXPECT_FALSE(fs::exists(dir.path() / "a"));
}

// Builds valid JSON of exactly that many nested arrays: a depth of 2 gives "[[]]".
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(BoundedJsonTest, NestingIsRefusedPastTheLimitAndReadUpToIt) {
    std::string error;
    EXPECT_TRUE(BoundedJson::Parse(Nested(BoundedJson::kDefaultMaxDepth), &error)) << error;
    EXPECT_FALSE(BoundedJson::Parse(Nested(BoundedJson::kDefaultMaxDepth + 1), &error));
    EXPECT_EQ(error, "nested deeper than 64 levels");
    EXPECT_FALSE(BoundedJson::Parse(Nested(100000), &error)) << "refused before anything is built";
    EXPECT_TRUE(BoundedJson::Parse(R"({"a":{"b":1}})", &error, 2));
    // Objects and arrays count alike: the two objects fill the limit of 2 and the array inside
    // them is the third level.
    EXPECT_FALSE(BoundedJson::Parse(R"({"a":{"b":[1]}})", &error, 2));
    EXPECT_TRUE(BoundedJson::Parse("7", &error, 0)) << "a scalar has no depth";
}

TEST(BoundedJsonTest, TextThatIsNotJsonSaysSo) {
    // Empty, unclosed, trailing comma, text after a complete value, and a cut-off word: each gives
    // the same message, distinct from the one about depth.
    for (const char* text : {"", "{", "[1,]", "{\"a\":1} x", "nul"}) {
        std::string error;
        EXPECT_FALSE(BoundedJson::Parse(text, &error)) << text;
        EXPECT_EQ(error, "not valid JSON") << text;
    }
}

// The whole platform on a new data folder with a permissive umask: the folder and every
// file the services leave in it are the player's only.
TEST(DataFolderPlatform, EveryFileTheServicesKeepIsPrivate) {
    // With nothing masked, files created with default modes would be open to everyone, so the
    // private modes found below have to come from the platform.
    UmaskScope mask(0);
    test::TempDir dir;
    const fs::path folder = dir.path() / "farmhaul";
    // Placed beside the data folder and not in it, so the walk over the services' files does not
    // meet it.
    Write(dir.path() / "config.json", R"({"k":"v"})");
    PlatformOptions options;
    options.engine.headless = true;
    options.engine.dataDir = folder;
    options.remoteConfigUrl = "file://" + (dir.path() / "config.json").string();
    options.setupLog = [](Logger& log) { log.SetSink([](const LogRecord&) {}); };
    {
        // The engine lives only in this block, so its shutdown is complete before the modes are
        // read, and files written at the very end are checked too.
        auto engine = CreateEngine(options);
        engine->GetService<Prefs>()->SetInt("Coins", 3);
        engine->GetService<Analytics>()->LogEvent("one");
        RemoteConfigTask task = engine->GetService<RemoteConfig>()->Fetch(0);
        // The fetch finishes while frames go by, so the loop keeps stepping. The deadline uses the
        // steady clock, which changes to the system time do not move, and turns a hang into a
        // failed assertion.
        auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
            engine->Step();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(task.succeeded()) << task.error();
        ASSERT_TRUE(engine->GetService<RemoteConfig>()->Activate());
    }
    EXPECT_EQ(ModeOf(folder), 0700u);
    int files = 0;
    for (auto& e : fs::directory_iterator(folder)) {
        ++files;
        // Every entry must be 0600, so a subfolder, which needs an execute bit to be usable, would
        // fail here as well.
        EXPECT_EQ(ModeOf(e.path()), 0600u) << e.path();
    }
    // Guards against an empty folder, for which the loop above would pass without checking
    // anything.
    EXPECT_GE(files, 3) << "store, events and configuration";
    EXPECT_TRUE(fs::exists(folder / RemoteConfigStore::kFileName));
    EXPECT_TRUE(fs::exists(folder / EventJournal::kFileName));
}

}  // namespace
}  // namespace fh
