/*
 * Checks the path of an analytics event from LogEvent to a JSON line in a journal file, then in
 * batches over HTTP to a loopback collector, and last to a byte offset recorded in a second file.
 * One fixture runs a whole engine on a temporary folder and restarts it there; the other drives
 * the journal directly with lines of a fixed length. Uploads run on background threads, so results
 * that depend on them are polled for with a time limit instead of read once. The collector's state
 * is shared between the test and the server's threads, through atomics and a mutex. Restart tests
 * must stop one engine before judging or reusing what it left on disk.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "HeadlessFixture.h"
#include "platform/core/Engine.h"
#include "LoopbackServer.h"
#include "platform/services/analytics/Analytics.h"

#include <fmt/format.h>
#include <iterator>

namespace fh {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Polls a condition that background threads make true; false after a generous bound.
template <class Pred>
bool Eventually(Pred pred) {
    // The condition is tested before the clock, so one that already holds returns at once, and a
    // steady clock keeps the bound unaffected by changes of the system time.
    auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A file that can't be opened gives an empty list, and a last line without its newline still
// counts as a line.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A collector that can be taken down (503) and brought back, keeping what it accepted.
class Collector {
public:
    // Set by the test and read by the server's handler threads while requests run, hence atomic
    // like the other switches.
    std::atomic<bool> up{true};
    // Counts requests, not deliveries: it goes up before the 503 and 400 checks, so refused tries
    // are included.
    std::atomic<int> attempts{0};

    // Hands out a copy made under the lock, so a test can walk it while a handler appends more.
    std::vector<nlohmann::json> Received() {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto& e : Received()) names.push_back(e["event"].get<std::string>());
        return names;
    }
    std::string Url() const { return server_.Url("/collect"); }
    std::string lastContentType() {
        std::lock_guard lock(mutex_);
        return contentType_;
    }

    // A collector that takes the batch and is slow to say so, or never does.
    std::atomic<int> delayMs{0};
    // The batch is stored before the hold begins, so a test can see it received while the client
    // still has no answer.
    std::atomic<bool> hold{false};

private:
    // Guards received_ and contentType_, which handlers write and tests read.
    std::mutex mutex_;
    std::vector<nlohmann::json> received_;
    std::string contentType_;
    // Declared last so that it is built after the members its handler uses and destroyed before
    // them.
    test::LoopbackServer server_{[this](httplib::Server& s, test::LoopbackServer& self) {
        s.Post("/collect", [this, &self](const httplib::Request& req, httplib::Response& res) {
            ++attempts;
            // Refuses before the body is looked at, so a batch sent during an outage leaves no
            // trace in received_.
            if (!up) {
                res.status = 503;
                return;
            }
            // With exceptions turned off, bad JSON comes back as a discarded value; that is not an
            // array, so it gets the 400 as well.
            auto batch = nlohmann::json::parse(req.body, nullptr, false);
            if (!batch.is_array()) {
                res.status = 400;
                return;
            }
            {
                // The lock is released before the hold or the delay below; otherwise Received()
                // would block for as long as the answer is kept back.
                std::lock_guard lock(mutex_);
                contentType_ = req.get_header_value("Content-Type");
                for (auto& e : batch) received_.push_back(e);
            }
            if (hold) self.Hold();
            if (delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
        });
    }};
};

// An engine with only the analytics service, on a data folder that outlives restarts,
// with retries fast enough for a test.
class AnalyticsTest : public ::testing::Test {
protected:
    // Doubles as a restart: the old engine is destroyed before the new one opens the same folder.
    // An absent dataDir means the temporary folder, while an empty path is passed on as it is,
    // which the no-folder case relies on.
    void Start(std::string url = "", std::optional<fs::path> dataDir = std::nullopt) {
        engine_.reset();
        EngineOptions eo;
        eo.dataDir = dataDir.value_or(dir_.path());
        engine_ = std::make_unique<Engine>(eo);
        // Logged() and LoggedCount() read the captured lines, so capture has to be on before the
        // service is added and can log.
        engine_->log().SetCapture(true);
        engine_->log().SetSink([](const LogRecord&) {});
        AnalyticsOptions o;
        o.uploadUrl = std::move(url);
        // Waits of 10 to 50 ms let several retries happen well inside the 10 s that Eventually
        // allows.
        o.upload.retryInitialSeconds = 0.01;
        o.upload.retryMaxSeconds = 0.05;
        o.upload.timeoutSeconds = 2;
        // The engine owns the service and analytics_ only borrows it, so the pointer is stale
        // after Stop() until the next Start().
        analytics_ = &engine_->AddService(std::make_unique<Analytics>(*engine_, o));
    }
    void Stop() { engine_.reset(); }
    void TearDown() override { engine_.reset(); }

    Analytics& analytics() { return *analytics_; }
    bool Logged(std::string_view text) const { return engine_->log().Contains(text); }
    // Counts lines that contain the text; a line holding it twice still adds one.
    int LoggedCount(std::string_view text) const {
        int n = 0;
        for (auto& line : engine_->log().CapturedLines()) n += line.find(text) != std::string::npos;
        return n;
    }
    fs::path journal() const { return dir_.path() / EventJournal::kFileName; }

    // Declared before engine_, so the folder is removed only after the engine that writes to it is
    // gone.
    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Analytics* analytics_ = nullptr;
};

TEST_F(AnalyticsTest, EachEventIsOneEscapedJsonLine) {
    Start();
    // Covers characters JSON must escape (quote, newline, backslash, tab, a control byte) and
    // multi-byte UTF-8, which must come back unchanged.
    const std::vector<std::string> names = {"SplashScreen", "say \"hi\"", "two\nlines", "back\\slash", "tab\tctl\x01",
                                            "Level_startv371", "gr\xc3\xbc\xc3\x9f"};
    for (auto& name : names) analytics().LogEvent(name);
    analytics().Flush();

    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), names.size()) << "a newline in a name must not split its line";
    // Pins the order of the keys as well as their form: UTC time with three decimals, 32 hex
    // digits of session, then seq and event.
    const std::regex shape(
        R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","session":"[0-9a-f]{32}","seq":\d+,"event":".*"\}$)");
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], shape)) << lines[i];
        auto doc = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(doc["event"], names[i]);
        EXPECT_EQ(doc["session"], analytics().sessionId());
        // Numbering starts at 1 in a new session, so the line at index 0 carries seq 1.
        EXPECT_EQ(doc["seq"], i + 1) << "with the session, the line's unique id";
    }
    std::vector<std::string> traced = engine_->log().CapturedLines("analytics");
    // The log shows control characters as escapes, keeping one event on one log line, but leaves
    // quotes, backslashes and UTF-8 as they were.
    EXPECT_EQ(traced, (std::vector<std::string>{"SplashScreen", "say \"hi\"", "two\\nlines", "back\\slash", "tab\\tctl\\u0001",
                                                "Level_startv371", "gr\xc3\xbc\xc3\x9f"}));
}

TEST_F(AnalyticsTest, EachLineIsInTheFileWhenItIsLogged) {
    Start();
    analytics().LogEvent("first");
    // There is no Flush() before this read, so LogEvent itself must have written the line.
    EXPECT_EQ(ReadLines(journal()).size(), 1u) << "nothing waits in memory for a later write";
    analytics().LogEvent("atQuit");
    Stop();
    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "atQuit");
}

// The game killed right after logging: every logged event is in the file.
TEST_F(AnalyticsTest, AKilledGameLosesNoLoggedEvent) {
    constexpr int kEvents = 200;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child builds its own engine on the shared folder and ends by SIGKILL, which can't be
    // caught: no destructor or exit handler gets a chance to write what was still buffered.
    if (child == 0) {
        EngineOptions eo;
        eo.dataDir = dir_.path();
        Engine engine(eo);
        engine.log().SetSink([](const LogRecord&) {});
        auto& a = engine.AddService(std::make_unique<Analytics>(engine));
        for (int i = 0; i < kEvents; ++i) a.LogEvent("e" + std::to_string(i));
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that ended in another way could have written its events during a normal shutdown,
    // which would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents));
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "e" + std::to_string(kEvents - 1));
}

TEST_F(AnalyticsTest, FilesArePrivateAndNewFoldersToo) {
    Collector collector;
    // Two levels are missing, so the parent that is created along the way has its mode checked
    // too.
    const fs::path folder = dir_.path() / "new" / "data";
    Start(collector.Url(), folder);
    analytics().LogEvent("one");
    // The second file records deliveries, so one upload has to complete before its mode can be
    // checked.
    ASSERT_TRUE(Eventually([&] { return analytics().eventsUploaded() == 1; }));
    Stop();
    for (const fs::path& p : {folder / EventJournal::kFileName, folder / EventJournal::kSentFileName, folder,
                              folder.parent_path()}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
        // The mask drops the file type bits; what remains must be owner-only, 0700 for folders and
        // 0600 for files.
        EXPECT_EQ(st.st_mode & 0777, fs::is_directory(p) ? 0700u : 0600u) << p;
    }
}

TEST_F(AnalyticsTest, EventsNotKeptAreSaidSoOrNotCollected) {
    Start();
    // One byte over the limit, the smallest name that must be refused.
    analytics().LogEvent(std::string(Analytics::kMaxEventNameBytes + 1, 'x'));
    EXPECT_TRUE(Logged("refused"));
    analytics().SetCollectionEnabled(false);
    analytics().LogEvent("optedOut");
    analytics().SetCollectionEnabled(true);
    analytics().LogEvent(Analytics::kEventLogin);
    analytics().Flush();
    auto lines = ReadLines(journal());
    // Of three events, the oversized and the opted-out one leave nothing behind, not even after
    // collection is turned on again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "login");
}

struct DependencyCase {
    // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* dataDir;  // "" none, "dir" the test folder, "file" a regular file
    AnalyticsStatus status;
};

class AnalyticsDependency : public AnalyticsTest, public ::testing::WithParamInterface<DependencyCase> {};

// The callback must not run inside CheckDependencies but during the next Step(), on the thread
// that calls it. Each case also checks that a status other than Available is logged by name.
TEST_P(AnalyticsDependency, ReportsTheSinkStatusNextFrameOnTheMainThread) {
    const DependencyCase& c = GetParam();
    fs::path dir = dir_.path();
    if (std::string(c.dataDir) == "") dir.clear();
    if (std::string(c.dataDir) == "file") {
        dir = dir_.path() / "not-a-folder";
        // The temporary stream closes at the end of the statement, leaving a regular file where a
        // folder is expected.
        std::ofstream(dir) << "x";
    }
    Start("", dir);

    // Empty until the callback runs, which tells "not answered yet" apart from every status value.
    std::optional<AnalyticsStatus> status;
    std::thread::id thread;
    analytics().CheckDependencies([&](AnalyticsStatus s) {
        status = s;
        thread = std::this_thread::get_id();
    });
    EXPECT_FALSE(status) << "never answered inside the call";
    engine_->Step();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, c.status);
    EXPECT_EQ(thread, std::this_thread::get_id());
    bool available = c.status == AnalyticsStatus::Available;
    EXPECT_EQ(Logged(std::string("(") + std::string(AnalyticsStatusName(c.status)) + ")"), !available);

    analytics().LogEvent("stillHanded");  // a failed check does not stop events
    EXPECT_EQ(engine_->log().CapturedLines("analytics"), std::vector<std::string>{"stillHanded"});
}

INSTANTIATE_TEST_SUITE_P(Cases, AnalyticsDependency,
                         ::testing::Values(DependencyCase{"Folder", "dir", AnalyticsStatus::Available},
                                           DependencyCase{"FolderIsAFile", "file", AnalyticsStatus::SinkNotWritable},
                                           DependencyCase{"NoFolder", "", AnalyticsStatus::NoDataFolder}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, BatchesAreUploadedAsJsonArrays) {
    Collector collector;
    Start(collector.Url());
    for (auto* name : {"one", "two", "three"}) analytics().LogEvent(name);
    analytics().Flush();
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() == 3; }));
    EXPECT_EQ(collector.Names(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(collector.Received()[0]["session"], analytics().sessionId());
    EXPECT_EQ(collector.lastContentType(), "application/json");
    // The collector stores a batch before it answers, so the uploader's own count can lag behind
    // Received() and needs its own wait.
    EXPECT_TRUE(Eventually([&] { return analytics().eventsUploaded() == 3; }));
    std::ifstream sent(dir_.path() / EventJournal::kSentFileName);
    std::uint64_t mark = 0;
    sent >> mark;
    // The mark is a byte offset into the journal, so with nothing outstanding it equals the file's
    // size.
    EXPECT_EQ(mark, fs::file_size(journal())) << "the delivery mark covers the whole file";
}

TEST_F(AnalyticsTest, CollectorDownThenUpLosesNothing) {
    Collector collector;
    // Set before Start() so that even the first request meets the outage.
    collector.up = false;
    Start(collector.Url());
    for (auto* name : {"a", "b", "c"}) analytics().LogEvent(name);
    analytics().Flush();
    ASSERT_TRUE(Eventually([&] { return collector.attempts >= 3; })) << "the uploader retries";
    // Logged while a, b and c are still being retried; the newer events must queue behind them and
    // not overtake.
    for (auto* name : {"d", "e"}) analytics().LogEvent(name);
    analytics().Flush();
    collector.up = true;
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() >= 5; }));
    EXPECT_EQ(collector.Names(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(LoggedCount("failed: collector answered HTTP 503"), 1) << "one line per outage, not per retry";
    EXPECT_TRUE(Eventually([&] { return Logged("works again"); }));
}

TEST_F(AnalyticsTest, UndeliveredEventsSurviveARestart) {
    Start("http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/collect");
    analytics().LogEvent("first");
    analytics().LogEvent("second");
    // Copied now because Stop() destroys the service that holds it.
    std::string firstSession = analytics().sessionId();
    Stop();

    Collector collector;
    Start(collector.Url());
    analytics().LogEvent("third");
    analytics().Flush();
    // Two events come from the journal of the first run and one from this run, and they must
    // arrive in the order they were logged.
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() >= 3; }));
    EXPECT_EQ(collector.Names(), (std::vector<std::string>{"first", "second", "third"}));
    auto received = collector.Received();
    EXPECT_EQ(received[0]["session"], firstSession);
    EXPECT_NE(received[2]["session"], firstSession) << "each run has its own session";
}

// Quit asks the uploader to stop; when that comes between two batches (no request in
// flight to abort) the uploader must not go on through the rest of the backlog first.
TEST_F(AnalyticsTest, AStopBetweenBatchesSendsNothingMore) {
    Start("http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/collect");
    for (auto* name : {"a", "b", "c", "d", "e"}) analytics().LogEvent(name);
    Stop();  // an offline run leaves a backlog

    Collector collector;
    Logger log;
    log.SetSink([](const LogRecord&) {});
    EventJournal journal(dir_.path(), log);
    UploadPolicy policy;
    // One event per request makes the backlog five requests, so a loop that carried on after the
    // stop would show up in attempts.
    policy.batchMaxEvents = 1;
    auto url = Url::Parse(collector.Url());
    ASSERT_TRUE(url);
    {
        EventUploader uploader(journal, *url, policy, log);
        uploader.Stop();   // the stop lands where the loop is between requests
        uploader.Start();  // the loop's next step
    }
    EXPECT_EQ(collector.attempts, 0) << "nothing is sent once stopping";
    EXPECT_EQ(journal.deliveredOffset(), 0u);

    // A fresh uploader on the same journal, since the stopped one is gone with its scope; all five
    // events must still be there for it.
    EventUploader uploader(journal, *url, policy, log);
    uploader.Start();
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() == 5; })) << "the backlog is kept for the next run";
}

TEST_F(AnalyticsTest, DamagedLinesArePassedOverWithALogLine) {
    // Written without a closing newline before the engine starts, so the journal opens on a file
    // that ends in the middle of a line.
    std::ofstream(journal()) << "{\"event\":\"half a line";  // a crash mid-write
    Collector collector;
    Start(collector.Url());
    analytics().LogEvent("after");
    analytics().Flush();
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() >= 1; }));
    EXPECT_EQ(collector.Names(), std::vector<std::string>{"after"});
    EXPECT_TRUE(Eventually([&] { return Logged("1 damaged line(s)"); }));
    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), 2u) << "the new line is not glued to the broken one";
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "after");
}

// Reads the leading number and ignores what follows it. A missing file gives 0, the same as
// nothing delivered.
std::uint64_t SentMark(const fs::path& folder) {
    std::ifstream sent(folder / EventJournal::kSentFileName);
    std::uint64_t mark = 0;
    sent >> mark;
    return mark;
}

// Quit while the collector is still answering: the answer comes within the grace and
// the delivery is recorded, so the next run sends nothing again.
TEST_F(AnalyticsTest, QuitLetsThePostInFlightFinishAndRecordsIt) {
    Collector collector;
    // Longer than a normal answer, yet below both the 2 s request timeout and the 2 s grace, so
    // the post can still succeed.
    collector.delayMs = 300;
    Start(collector.Url());
    analytics().LogEvent("late");
    // Waits until the post is in flight; draining earlier could find nothing to wait for.
    ASSERT_TRUE(Eventually([&] { return analytics().RealWorldWorkPending(); }));
    const auto started = std::chrono::steady_clock::now();
    analytics().Drain(started + 2s);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "the drain ends with the answer";
    EXPECT_FALSE(analytics().RealWorldWorkPending());
    // Read once without polling: the mark has to be on disk by the time Drain() returns.
    EXPECT_EQ(SentMark(dir_.path()), fs::file_size(journal())) << "the delivery is recorded";
    Stop();

    collector.delayMs = 0;
    Start(collector.Url());
    analytics().LogEvent("next");
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() >= 2; }));
    // Had the first run not recorded its delivery, "late" would appear here a second time.
    EXPECT_EQ(collector.Names(), (std::vector<std::string>{"late", "next"})) << "nothing sent twice";
}

// A collector that took the batch and never answers: quit waits no longer than the
// grace, and the batch sent again by the next run carries the same ids.
TEST_F(AnalyticsTest, APostNeverAnsweredIsCutAtTheGraceAndResentWithItsIds) {
    Collector collector;
    collector.hold = true;
    Start(collector.Url());
    analytics().LogEvent("taken");
    // Both halves are needed: the batch has been stored by the collector, and the uploader still
    // waits for the answer.
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() == 1 && analytics().RealWorldWorkPending(); }));
    const auto started = std::chrono::steady_clock::now();
    analytics().Drain(started + 300ms);
    Stop();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_GE(waited, 300ms);
    // Below the 2 s request timeout, so the post was cut off and did not merely run out of time.
    EXPECT_LT(waited, 1500ms);
    EXPECT_EQ(SentMark(dir_.path()), 0u);

    collector.hold = false;
    Start(collector.Url());
    // No new event is logged in this run, so the second copy can only come from the journal.
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() == 2; }));
    auto received = collector.Received();
    EXPECT_EQ(received[1]["session"], received[0]["session"]);
    EXPECT_EQ(received[1]["seq"], received[0]["seq"]) << "a collector can tell the copy";
}

TEST_F(AnalyticsTest, ADeadCollectorBackingOffIsNoRealWorldWork) {
    Collector collector;
    collector.up = false;
    Start(collector.Url());
    analytics().LogEvent("a");
    // A second attempt shows that the uploader has been refused and is now in its retry cycle.
    ASSERT_TRUE(Eventually([&] { return collector.attempts >= 2; }));
    // Between tries the uploader only waits: most of the time nothing is in flight.
    EXPECT_TRUE(Eventually([&] { return !analytics().RealWorldWorkPending(); }));
    const auto started = std::chrono::steady_clock::now();
    analytics().Drain(started + 2s);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 500ms) << "a backoff is not waited out at quit";
}

// A journal of lines 64 bytes long, `delivered` bytes of them acknowledged.
class JournalRotationTest : public ::testing::Test {
protected:
    // Builds 63 characters, which the newline in Write() makes 64. For i = 1 the head takes 32,
    // the filler 63 - 32 - 2 = 29 and the tail 2; a longer number shortens the filler.
    static std::string Line(int i) {
        std::string head = fmt::format(R"({{"session":"s","seq":{},"event":")", i);
        return head + std::string(63 - head.size() - 2, 'x') + "\"}";
    }
    // Numbers start at 1, so line i ends at byte 64 * i, and marking n * 64 bytes delivered leaves
    // n + 1 as the first undelivered line. Binary mode keeps the newline at one byte.
    void Write(int lines) {
        std::ofstream out(dir_.path() / EventJournal::kFileName, std::ios::binary);
        for (int i = 1; i <= lines; ++i) out << Line(i) << '\n';
    }
    // Lists what is physically in the file, whatever the mark says; Undelivered() applies the
    // mark.
    std::vector<int> Seqs() const {
        std::vector<int> seqs;
        for (auto& line : ReadLines(dir_.path() / EventJournal::kFileName))
            seqs.push_back(nlohmann::json::parse(line)["seq"].get<int>());
        return seqs;
    }
    // Opens a journal of its own, as a new run would, so the answer comes from the files on disk.
    // The tests close theirs first.
    std::vector<int> Undelivered() {
        EventJournal journal(dir_.path(), log_);
        std::vector<int> seqs;
        for (auto& line : journal.ReadUndelivered(100000).events) seqs.push_back(nlohmann::json::parse(line)["seq"].get<int>());
        return seqs;
    }

    // How many 64-byte lines fill the rotation limit.
    static constexpr int kPerMiB = static_cast<int>(EventJournal::kRotateBytes / 64);
    test::TempDir dir_;
    Logger log_;
};

struct RotationCase {
    const char* name;
    int deliveredLines;
    bool rotated;
};

// The same count as kPerMiB, which is protected in the fixture and so can't be named in the
// parameter list at namespace scope.
constexpr int kPerMiBLines() { return static_cast<int>(EventJournal::kRotateBytes / 64); }

class JournalRotation : public JournalRotationTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(JournalRotation, TheFileStartsAnewOnceTheDeliveredPartReachesTheLimit) {
    // The byte offsets below are line counts times 64, so they only hit line ends if this holds.
    ASSERT_EQ(Line(1).size(), 63u);
    // Three lines past the limit leave something undelivered in each case; with one line over, two
    // remain.
    const int delivered = GetParam().deliveredLines, total = kPerMiB + 3;
    Write(total);
    {
        EventJournal journal(dir_.path(), log_);
        journal.MarkDelivered(static_cast<std::uint64_t>(delivered) * 64);
        std::string error;
        ASSERT_TRUE(journal.Append(Line(total + 1), &error)) << error;
        // After a rotation the offset counts from the start of the new file, so it is back to 0;
        // otherwise it stays where it was marked.
        EXPECT_EQ(journal.deliveredOffset(), GetParam().rotated ? 0u : static_cast<std::uint64_t>(delivered) * 64);
    }
    std::vector<int> expected;
    // The appended line is number total + 1. In the "Exactly" case this gives four lines, kPerMiB
    // + 1 to kPerMiB + 4.
    for (int i = delivered + 1; i <= total + 1; ++i) expected.push_back(i);
    EXPECT_EQ(Undelivered(), expected) << "nothing undelivered is lost or sent twice";
    EXPECT_EQ(Seqs().front(), GetParam().rotated ? delivered + 1 : 1);
}

// The cases sit on both sides of the limit and on it, fixing that reaching it is enough to rotate.
INSTANTIATE_TEST_SUITE_P(Boundary, JournalRotation,
                         ::testing::Values(RotationCase{"OneLineShort", kPerMiBLines() - 1, false},
                                           RotationCase{"Exactly", kPerMiBLines(), true},
                                           RotationCase{"OneLineOver", kPerMiBLines() + 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The crash between starting the file anew and resetting the offset: the offset names
// the old file and counts for nothing, so the new file is sent whole, once.
TEST_F(JournalRotationTest, ACrashBetweenTheRenameAndTheResetLosesNothing) {
    // More undelivered than delivered: the old offset would land inside the new file.
    const int total = 3 * kPerMiB;
    Write(total);
    {
        EventJournal journal(dir_.path(), log_);
        journal.MarkDelivered(std::uint64_t{64} * (kPerMiB - 1));  // below the limit: the old file stays
    }
    // The mark file holds the offset, a space and then what ties it to one journal file. It is
    // saved before the rotation, and the part from the space on is reused below with the higher
    // offset.
    const std::string oldMark = [&] {
        std::ifstream in(dir_.path() / EventJournal::kSentFileName);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    {
        EventJournal journal(dir_.path(), log_);
        // Reaches the limit, so this call alone rotates: 2 * kPerMiB lines move to the new file.
        journal.MarkDelivered(std::uint64_t{64} * kPerMiB);
    }
    // Put back the mark as it was before the reset, naming the replaced file.
    std::ofstream(dir_.path() / EventJournal::kSentFileName, std::ios::trunc)
        << std::to_string(std::uint64_t{64} * kPerMiB) << oldMark.substr(oldMark.find(' '));
    std::vector<int> undelivered = Undelivered();
    ASSERT_FALSE(undelivered.empty());
    // If the stale offset were applied to the new file, it would skip kPerMiB lines and start at 2
    // * kPerMiB + 1.
    EXPECT_EQ(undelivered.front(), kPerMiB + 1);
    EXPECT_EQ(Seqs().size(), static_cast<std::size_t>(2 * kPerMiB));
}

TEST_F(JournalRotationTest, ARotationLeftHalfDoneBeforeTheRenameChangesNothing) {
    Write(10);
    std::ofstream(dir_.path() / (std::string(EventJournal::kFileName) + ".tmp")) << Line(9) << '\n';
    {
        EventJournal journal(dir_.path(), log_);
        // Eight lines of 64 bytes are delivered, which leaves 9 and 10 in the original file.
        journal.MarkDelivered(64 * 8);
    }
    EXPECT_EQ(Undelivered(), (std::vector<int>{9, 10}));
}

}  // namespace
}  // namespace fh
