#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <regex>
#include <thread>

#include "HeadlessFixture.h"
#include "platform/core/Engine.h"
#include "LoopbackServer.h"
#include "platform/services/analytics/Analytics.h"

namespace fh {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Polls a condition that background threads make true; false after a generous bound.
template <class Pred>
bool Eventually(Pred pred) {
    auto giveUp = std::chrono::steady_clock::now() + 10s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::vector<std::string> ReadLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A collector that can be taken down (503) and brought back, keeping what it accepted.
class Collector {
public:
    std::atomic<bool> up{true};
    std::atomic<int> attempts{0};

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

private:
    std::mutex mutex_;
    std::vector<nlohmann::json> received_;
    std::string contentType_;
    test::LoopbackServer server_{[this](httplib::Server& s, test::LoopbackServer&) {
        s.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            ++attempts;
            if (!up) {
                res.status = 503;
                return;
            }
            auto batch = nlohmann::json::parse(req.body, nullptr, false);
            if (!batch.is_array()) {
                res.status = 400;
                return;
            }
            std::lock_guard lock(mutex_);
            contentType_ = req.get_header_value("Content-Type");
            for (auto& e : batch) received_.push_back(e);
        });
    }};
};

// An engine with only the analytics service, on a data folder that outlives restarts,
// with retries fast enough for a test.
class AnalyticsTest : public ::testing::Test {
protected:
    void Start(std::string url = "", std::optional<fs::path> dataDir = std::nullopt) {
        engine_.reset();
        EngineOptions eo;
        eo.dataDir = dataDir.value_or(dir_.path());
        engine_ = std::make_unique<Engine>(eo);
        engine_->log().SetCapture(true);
        engine_->log().SetSink([](const LogRecord&) {});
        AnalyticsOptions o;
        o.uploadUrl = std::move(url);
        o.upload.retryInitialSeconds = 0.01;
        o.upload.retryMaxSeconds = 0.05;
        o.upload.timeoutSeconds = 2;
        analytics_ = &engine_->AddService(std::make_unique<Analytics>(*engine_, o));
    }
    void Stop() { engine_.reset(); }
    void TearDown() override { engine_.reset(); }

    Analytics& analytics() { return *analytics_; }
    bool Logged(std::string_view text) const { return engine_->log().Contains(text); }
    int LoggedCount(std::string_view text) const {
        int n = 0;
        for (auto& line : engine_->log().CapturedLines()) n += line.find(text) != std::string::npos;
        return n;
    }
    fs::path journal() const { return dir_.path() / EventJournal::kFileName; }

    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    Analytics* analytics_ = nullptr;
};

TEST_F(AnalyticsTest, EachEventIsOneEscapedJsonLine) {
    Start();
    const std::vector<std::string> names = {"SplashScreen", "say \"hi\"", "two\nlines", "back\\slash", "tab\tctl\x01",
                                            "Level_startv371", "gr\xc3\xbc\xc3\x9f"};
    for (auto& name : names) analytics().LogEvent(name);
    analytics().Flush();

    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), names.size()) << "a newline in a name must not split its line";
    const std::regex shape(R"(^\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","session":"[0-9a-f]{32}","event":".*"\}$)");
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], shape)) << lines[i];
        auto doc = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(doc["event"], names[i]);
        EXPECT_EQ(doc["session"], analytics().sessionId());
    }
    std::vector<std::string> traced = engine_->log().CapturedLines("analytics");
    EXPECT_EQ(traced, (std::vector<std::string>{"SplashScreen", "say \"hi\"", "two\\nlines", "back\\slash", "tab\\tctl\\u0001",
                                                "Level_startv371", "gr\xc3\xbc\xc3\x9f"}));
}

TEST_F(AnalyticsTest, LinesReachTheFileWithoutAskingAndAtQuit) {
    Start();
    analytics().LogEvent("background");
    EXPECT_TRUE(Eventually([&] { return ReadLines(journal()).size() == 1; })) << "the writer flushes by itself";
    analytics().LogEvent("atQuit");
    Stop();
    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["event"], "atQuit");
}

TEST_F(AnalyticsTest, EventsNotKeptAreSaidSoOrNotCollected) {
    Start();
    analytics().LogEvent(std::string(Analytics::kMaxEventNameBytes + 1, 'x'));
    EXPECT_TRUE(Logged("refused"));
    analytics().SetCollectionEnabled(false);
    analytics().LogEvent("optedOut");
    analytics().SetCollectionEnabled(true);
    analytics().LogEvent(Analytics::kEventLogin);
    analytics().Flush();
    auto lines = ReadLines(journal());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "login");
}

struct DependencyCase {
    const char* name;
    const char* dataDir;  // "" none, "dir" the test folder, "file" a regular file
    AnalyticsStatus status;
};

class AnalyticsDependency : public AnalyticsTest, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(AnalyticsDependency, ReportsTheSinkStatusNextFrameOnTheMainThread) {
    const DependencyCase& c = GetParam();
    fs::path dir = dir_.path();
    if (std::string(c.dataDir) == "") dir.clear();
    if (std::string(c.dataDir) == "file") {
        dir = dir_.path() / "not-a-folder";
        std::ofstream(dir) << "x";
    }
    Start("", dir);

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
    EXPECT_TRUE(Eventually([&] { return analytics().eventsUploaded() == 3; }));
    std::ifstream sent(dir_.path() / EventJournal::kSentFileName);
    std::uint64_t mark = 0;
    sent >> mark;
    EXPECT_EQ(mark, fs::file_size(journal())) << "the delivery mark covers the whole file";
}

TEST_F(AnalyticsTest, CollectorDownThenUpLosesNothing) {
    Collector collector;
    collector.up = false;
    Start(collector.Url());
    for (auto* name : {"a", "b", "c"}) analytics().LogEvent(name);
    analytics().Flush();
    ASSERT_TRUE(Eventually([&] { return collector.attempts >= 3; })) << "the uploader retries";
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
    std::string firstSession = analytics().sessionId();
    Stop();

    Collector collector;
    Start(collector.Url());
    analytics().LogEvent("third");
    analytics().Flush();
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

    EventUploader uploader(journal, *url, policy, log);
    uploader.Start();
    ASSERT_TRUE(Eventually([&] { return collector.Received().size() == 5; })) << "the backlog is kept for the next run";
}

TEST_F(AnalyticsTest, DamagedLinesArePassedOverWithALogLine) {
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

}  // namespace
}  // namespace fh
