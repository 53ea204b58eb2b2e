/*
 * Runs the RemoteConfig service against a loopback HTTP server, file addresses and hand-written
 * saved configurations. The usual path is UseUrl(), which restarts the engine with a new address,
 * then a fetch whose task completes while frames are stepped, then Activate(), which makes the
 * fetched values readable. The data folder outlives each restart, so a second UseUrl() plays the
 * part of the game's next run, and a saved file must be written before it to be read at start. The
 * counter hits tells whether a request reached the server or the cache answered.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "HeadlessFixture.h"
#include "LoopbackServer.h"
#include "platform/services/remoteconfig/RemoteConfig.h"

namespace fh {
namespace {

using namespace std::chrono_literals;

// The value is itself JSON text, but to the service it is a plain string: the tests compare it
// whole and nothing looks inside it.
constexpr const char* kKey = "GameConfigData";
constexpr const char* kValue = R"({"TimeToForceDisplayAd":30,"farmcity":2})";

// A configuration server with one route per way a fetch can go.
class RemoteConfigTest : public test::HeadlessFixture {
protected:
    // The address is taken up at a restart, so this also starts a new run on the same data folder.
    // Settings, defaults and clocks given to the service must be set after this call, and config()
    // must be asked for again instead of keeping an old reference.
    void UseUrl(std::string url) {
        options.remoteConfigUrl = std::move(url);
        Restart();
    }
    RemoteConfig& config() { return *engine().GetService<RemoteConfig>(); }

    // The fetch runs on a real thread: frames are stepped until its task completes.
    void Await(const RemoteConfigTask& task) {
        // The deadline turns a fetch that hangs into a failed test; the steady clock is not moved
        // by changes to the system time.
        auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < giveUp) {
            Step();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(task.IsCompleted());
    }
    // The default age of 0 asks the server whatever is cached. The task is returned even when
    // Await() gave up, so callers check succeeded() themselves.
    RemoteConfigTask FetchNow(double cacheAge = 0) {
        RemoteConfigTask task = config().Fetch(cacheAge);
        Await(task);
        return task;
    }

    // Atomic because the handlers run on server threads while the test reads it. It is declared
    // before the server so that it is destroyed after it. Only /config and /late count.
    std::atomic<int> hits{0};
    test::LoopbackServer server{[this](httplib::Server& s, test::LoopbackServer& self) {
        s.Get("/config", [this](const httplib::Request&, httplib::Response& r) {
            ++hits;
            // The nested braces of two pairs build a JSON object, and dump() escapes the quotes
            // inside kValue.
            r.set_content(nlohmann::json{{kKey, kValue}, {"other", "x"}}.dump(), "application/json");
        });
        // The body is a valid document, so only the status can make this fetch fail.
        s.Get("/status500", [](const httplib::Request&, httplib::Response& r) {
            r.status = 500;
            r.set_content("{}", "application/json");
        });
        // Leads to a route that works, so a client that followed it would succeed and the failure
        // case would notice.
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/config"); });
        s.Get("/malformed", [](const httplib::Request&, httplib::Response& r) { r.set_content("{\"a\": ", "application/json"); });
        s.Get("/array", [](const httplib::Request&, httplib::Response& r) { r.set_content("[1,2]", "application/json"); });
        s.Get("/number", [](const httplib::Request&, httplib::Response& r) { r.set_content(R"({"a":1})", "application/json"); });
        s.Get("/oversize", [](const httplib::Request&, httplib::Response& r) {
            // The wrapper around the filler is 8 bytes, so the document is just 8 bytes over the
            // limit and otherwise valid.
            std::string body = R"({"a":")" + std::string(RemoteConfigFetcher::kMaxDocumentBytes, 'x') + R"("})";
            r.set_content(body, "application/json");
        });
        s.Get("/oversize-chunked", [](const httplib::Request&, httplib::Response& r) {
            // No length up front: the limit must hold while the body streams in.
            r.set_chunked_content_provider("application/json", [](std::size_t offset, httplib::DataSink& sink) {
                // Ends the stream by itself once twice the limit has been sent, so a client that
                // fails to stop does not keep the test running for ever.
                if (offset > 2 * RemoteConfigFetcher::kMaxDocumentBytes) {
                    sink.done();
                    return true;
                }
                // Spaces are allowed before a JSON value, so the size is reached before anything
                // in the text is malformed.
                std::string chunk(64 * 1024, ' ');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/slow", [&self](const httplib::Request&, httplib::Response& r) {
            self.Hold();
            r.set_content("{}", "application/json");
        });
        s.Get("/late", [this](const httplib::Request&, httplib::Response& r) {
            std::this_thread::sleep_for(300ms);
            // Counted after the wait, so the hit shows that the answer was about to be sent, not
            // merely that a request came in.
            ++hits;
            r.set_content(nlohmann::json{{kKey, kValue}}.dump(), "application/json");
        });
    }};

    std::filesystem::path cacheFile() const { return dataDir() / RemoteConfigStore::kFileName; }
    // The names of files refused at start begin with the saved file's own name; the order of the
    // result is unspecified, so callers compare contents as a set.
    std::vector<std::filesystem::path> Aside() const {
        std::vector<std::filesystem::path> found;
        const std::string prefix = std::string(RemoteConfigStore::kFileName) + ".damaged-";
        for (auto& e : std::filesystem::directory_iterator(dataDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        return found;
    }
    std::string ReadFile(const std::filesystem::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

// Unpacks a test file through the gzip program. If the pipe cannot be opened or the file is not
// there the result is empty, so callers must check the size. The quotes keep a path with spaces in
// one piece.
std::string Gunzipped(const std::string& relative) {
    const char* root = std::getenv("FARMHAUL_SOURCE_DIR");
    std::string path = std::string(root ? root : ".") + "/tests/data/" + relative;
    std::string command = "gzip -dc '" + path + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (!pipe) return out;
    char buffer[65536];
    // Appends by count, so zero bytes in the data are kept; the loop ends when a read returns
    // nothing.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

TEST_F(RemoteConfigTest, FetchThenActivateMakesTheServerValueRead) {
    UseUrl(server.Url("/config"));
    config().SetSettings({0, 0});  // a time-out of 0 means the default, not an instant failure
    config().SetDefaults({{kKey, ""}});

    RemoteConfigTask task = FetchNow();
    ASSERT_TRUE(task.succeeded()) << task.error();
    // Fetching and activating are separate steps, so values do not change under a running game
    // until it asks for them.
    EXPECT_EQ(config().GetString(kKey), "") << "fetched values wait for activation";
    EXPECT_TRUE(config().Activate());
    EXPECT_EQ(config().GetString(kKey), kValue);
    EXPECT_EQ(config().GetString("other"), "x");
    EXPECT_EQ(config().GetString("missing"), "");
    EXPECT_FALSE(config().Activate()) << "nothing new to activate";
}

TEST_F(RemoteConfigTest, ActivatedValuesAreReadBackByTheNextRunBeforeItsFetch) {
    UseUrl(server.Url("/config"));
    ASSERT_TRUE(FetchNow().succeeded());
    ASSERT_TRUE(config().Activate());

    UseUrl("");  // the next run is offline
    // Read before any fetch in this run, so the value can only come from the saved file.
    EXPECT_EQ(config().GetString(kKey), kValue);
    RemoteConfigTask task = FetchNow();
    EXPECT_FALSE(task.succeeded());
    // The failed fetch leaves nothing to activate, and the values activated in the run before stay
    // readable.
    EXPECT_FALSE(config().Activate());
    EXPECT_EQ(config().GetString(kKey), kValue) << "a failed fetch loses nothing";
}

TEST_F(RemoteConfigTest, CacheAgeAndMinimumIntervalDecideWhetherTheServerIsAsked) {
    UseUrl(server.Url("/config"));
    ASSERT_TRUE(FetchNow(0).succeeded());
    ASSERT_EQ(hits, 1);

    // The first fetch is moments old, well under 3600 seconds, so the task succeeds without a
    // request.
    EXPECT_TRUE(FetchNow(3600).succeeded());
    EXPECT_EQ(hits, 1) << "a fresh fetch is served from the cache";
    EXPECT_TRUE(FetchNow(0).succeeded());
    EXPECT_EQ(hits, 2) << "cache age 0 always asks";

    config().SetSettings({3600, 0});
    // Without an argument the minimum interval from the settings takes the place of the cache age.
    // The count therefore stays at 2 with 3600 and rises to 3 with 0.
    RemoteConfigTask cached = config().Fetch();
    Await(cached);
    EXPECT_EQ(hits, 2);
    config().SetSettings({0, 0});
    RemoteConfigTask asked = config().Fetch();
    Await(asked);
    EXPECT_EQ(hits, 3) << "minimum interval 0 always asks";
}

TEST_F(RemoteConfigTest, FileAddressServesOfflineUse) {
    auto file = dataDir() / "offline config.json";
    std::ofstream(file) << nlohmann::json{{kKey, "offline"}}.dump();
    // The file on disk has a space in its name and the address spells it %20, so the address must
    // be decoded before the file is opened.
    UseUrl("file://" + (dataDir() / "offline%20config.json").string());
    ASSERT_TRUE(FetchNow().succeeded());
    config().Activate();
    EXPECT_EQ(config().GetString(kKey), "offline");

    UseUrl("file://" + (dataDir() / "absent.json").string());
    RemoteConfigTask task = FetchNow();
    EXPECT_FALSE(task.succeeded());
    EXPECT_TRUE(Logged("no such file"));
}

TEST_F(RemoteConfigTest, FetchNeverBlocksAFrameAndTimesOut) {
    UseUrl(server.Url("/slow"));
    // The first number is the minimum interval, the second the time-out, both in seconds.
    config().SetSettings({0, 0.3});
    RemoteConfigTask task = config().Fetch(0);
    // Three frames take far less than the time-out unless a frame waits for the fetch.
    Step(3);
    EXPECT_FALSE(task.IsCompleted()) << "frames go on while the server says nothing";
    Await(task);
    EXPECT_FALSE(task.succeeded());
    EXPECT_EQ(task.error(), "timed out after 0.3 s");
}

TEST_F(RemoteConfigTest, DamagedSavedConfigurationsAreMovedAsideWithoutReplacingOneAnother) {
    // The first text is not JSON at all; the second parses but has the wrong shape. Both must be
    // refused and kept.
    const std::string first = "{\"values\": [not json", second = "{\"values\": 7}";
    for (const std::string* text : {&first, &second}) {
        // Written while the earlier run is still up; the restart in UseUrl() is what reads it.
        std::ofstream(cacheFile()) << *text;
        UseUrl("");
        EXPECT_TRUE(Logged("saved configuration"));
        EXPECT_FALSE(std::filesystem::exists(cacheFile()));
        EXPECT_EQ(config().GetString(kKey), "");
    }
    auto aside = Aside();
    ASSERT_EQ(aside.size(), 2u) << "the second must not replace the first";
    std::set<std::string> contents{ReadFile(aside[0]), ReadFile(aside[1])};
    EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

// A nesting deep enough to overflow the stack of any recursive walk once built.
TEST_F(RemoteConfigTest, ADeeplyNestedSavedConfigurationIsRefusedBeforeItIsBuilt) {
    std::string deep = Gunzipped("remote-config/remote-config.json.deep.gz");
    // An unreadable test file would give an empty text and make the checks below fail for the
    // wrong reason, so the test stops here first.
    ASSERT_GT(deep.size(), 100000u) << "reproducer missing";
    std::ofstream(cacheFile(), std::ios::binary) << deep;
    UseUrl("");
    EXPECT_TRUE(Logged("nested deeper than"));
    EXPECT_EQ(Aside().size(), 1u) << "refused files go aside before the game goes on";
    // The refused file has left its place, so a second start finds nothing to complain about.
    UseUrl("");
    EXPECT_FALSE(Logged("saved configuration")) << "the next start is normal";
}

// When used is false the whole file is refused and set aside, even if the value asked for is well
// formed.
struct ShapeCase {
    const char* name;
    const char* text;
    bool used;
};

class RemoteConfigShape : public RemoteConfigTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RemoteConfigShape, TheSavedConfigurationIsUsedOnlyInItsShape) {
    const ShapeCase& c = GetParam();
    std::ofstream(cacheFile()) << c.text;
    UseUrl("");
    // Most refused cases still hold a good "saved" value, so reading the default here shows that
    // one bad part rejects the file as a whole.
    EXPECT_EQ(config().GetString(kKey), c.used ? "saved" : "");
    EXPECT_EQ(Aside().size(), c.used ? 0u : 1u);
}

// NoTime shows that the fetch time may be left out. In the last case the outer object and three
// arrays make four levels; a snapshot under "fetched" needs three, for the outer object, the
// snapshot and its values.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigShape,
    ::testing::Values(ShapeCase{"Plain", R"({"fetchedAt": 5, "values": {"GameConfigData": "saved"}})", true},
                      ShapeCase{"NoTime", R"({"values": {"GameConfigData": "saved"}})", true},
                      ShapeCase{"ValueNotAString", R"({"values": {"GameConfigData": "saved", "b": [1]}})", false},
                      ShapeCase{"ValuesNotAnObject", R"({"values": ["GameConfigData"]})", false},
                      ShapeCase{"TimeNotANumber", R"({"fetchedAt": "x", "values": {"GameConfigData": "saved"}})", false},
                      ShapeCase{"FetchedNotASnapshot",
                                R"({"values": {"GameConfigData": "saved"}, "fetched": {"values": 1}})", false},
                      ShapeCase{"NotAnObject", R"(["values"])", false},
                      ShapeCase{"NestedOneTooDeep", R"({"values": {"GameConfigData": "saved"}, "x": [[[1]]]})", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The age is in milliseconds, like the saved fetch time, but the limit is in seconds, as Fetch()
// takes it.
struct CacheAgeCase {
    const char* name;
    std::int64_t ageMs;
    double maxAgeSeconds;
    bool served;  // from the cache, without asking the server
};

class RemoteConfigCacheAge : public RemoteConfigTest, public ::testing::WithParamInterface<CacheAgeCase> {};

// Ages on both sides of the limit and exactly on it, on a clock the test sets.
TEST_P(RemoteConfigCacheAge, ACacheYoungerThanTheAgeAskedIsServed) {
    const CacheAgeCase& c = GetParam();
    constexpr std::int64_t kFetchedAt = 1'700'000'000'000;
    std::ofstream(cacheFile()) << R"({"fetchedAt": )" << kFetchedAt << R"(, "values": {"GameConfigData": "saved"}})";
    UseUrl(server.Url("/config"));
    // Set after UseUrl(), because the restart brings a new service with its own clock. With a
    // clock fixed at fetch time plus age, the cases on the limit do not depend on how fast the
    // test runs.
    config().SetWallClock([&] { return kFetchedAt + c.ageMs; });
    EXPECT_TRUE(FetchNow(c.maxAgeSeconds).succeeded());
    EXPECT_EQ(hits, c.served ? 0 : 1);
}

// The limit itself is excluded: with 10 seconds allowed, 9999 ms is served from the cache, while
// 10000 ms already asks the server.
INSTANTIATE_TEST_SUITE_P(Ages, RemoteConfigCacheAge,
                         ::testing::Values(CacheAgeCase{"FiveOfTen", 5000, 10, true},
                                           CacheAgeCase{"JustUnder", 9999, 10, true},
                                           CacheAgeCase{"ExactlyAtTheLimit", 10000, 10, false},
                                           CacheAgeCase{"Over", 10001, 10, false},
                                           CacheAgeCase{"AnHourOfTwo", 3'600'000, 7200, true},
                                           CacheAgeCase{"TwoHoursOfOne", 7'200'000, 3600, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfigTest, AFetchInFlightIsRealWorldWork) {
    UseUrl(server.Url("/late"));
    EXPECT_FALSE(config().RealWorldWorkPending());
    RemoteConfigTask task = config().Fetch(0);
    // The route answers only after 300 ms, so the fetch is still on its way after one frame.
    Step();
    EXPECT_TRUE(config().RealWorldWorkPending());
    Await(task);
    EXPECT_FALSE(config().RealWorldWorkPending());
    // The fetch just finished is fresh enough for this one. The check comes before Await(), so it
    // shows that no work was pending even while the task may be open.
    RemoteConfigTask cached = config().Fetch(3600);
    EXPECT_FALSE(config().RealWorldWorkPending()) << "a fetch served from the cache waits on nothing";
    Await(cached);
}

// Quit with the answer on its way: it comes within the grace and is kept, and the next
// run activates it even though its own fetch fails.
TEST_F(RemoteConfigTest, AFetchAnsweringDuringTheQuitGraceIsKeptForTheNextRun) {
    UseUrl(server.Url("/late"));
    RemoteConfigTask task = config().Fetch(0);
    Step();
    const auto started = std::chrono::steady_clock::now();
    // Takes a point in time, not a duration. No frames are stepped here, so Drain() itself must
    // complete the task.
    config().Drain(started + 2s);
    // The answer takes about 300 ms and the grace is 2 s; ending under 1.5 s shows that the drain
    // did not sit out the whole grace.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1500ms) << "the drain ends when the answer is in";
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.succeeded()) << task.error();
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(Logged("abandoned"));

    UseUrl("");
    EXPECT_EQ(config().GetString(kKey), "") << "kept, not yet activated";
    EXPECT_FALSE(FetchNow().succeeded());
    // This run's own fetch has just failed, so what is activated can only be the answer saved by
    // the run before.
    EXPECT_TRUE(config().Activate());
    EXPECT_EQ(config().GetString(kKey), kValue);
    UseUrl("");
    EXPECT_EQ(config().GetString(kKey), kValue) << "activated values are kept as ever";
}

TEST_F(RemoteConfigTest, AFetchThatNeverAnswersIsAbandonedWithinTheGrace) {
    UseUrl(server.Url("/slow"));
    RemoteConfigTask task = config().Fetch(0);
    Step();
    const auto started = std::chrono::steady_clock::now();
    config().Drain(started + 300ms);
    const auto waited = std::chrono::steady_clock::now() - started;
    // The whole grace must be used before giving up; the upper bound leaves room for a slow
    // machine.
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 1500ms);
    EXPECT_TRUE(Logged("remote configuration fetch abandoned at quit"));
    // An abandoned fetch still completes its task, as failed, so code waiting on the task is not
    // left hanging.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.succeeded());
    EXPECT_FALSE(config().RealWorldWorkPending());
    const auto quitting = std::chrono::steady_clock::now();
    UseUrl("");
    // The server is still holding the request at this point, so a shutdown that joined the fetch
    // would take longer.
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, 1s) << "shutting down does not wait for the server";
}

TEST_F(RemoteConfigTest, TheSavedConfigurationIsPrivate) {
    UseUrl(server.Url("/config"));
    ASSERT_TRUE(FetchNow().succeeded());
    ASSERT_TRUE(config().Activate());
    struct stat st {};
    ASSERT_EQ(::stat(cacheFile().c_str(), &st), 0);
    // The same rule as for the preferences file: only the owner may read or write it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// The saved fetch time is read from a file like any other outside input: one from the
// future, or far off either way, leaves the cache of unknown age and the server is asked.
TEST_F(RemoteConfigTest, ASavedFetchTimeOutOfRangeMeansTheServerIsAsked) {
    // The smallest and largest signed 64-bit numbers, a time before 1970, and the largest unsigned
    // 64-bit number, which a signed one cannot hold. They are text so that the file contains
    // exactly these digits.
    for (const char* fetchedAt : {"-9223372036854775808", "9223372036854775807", "-1000", "18446744073709551615"}) {
        std::ofstream(dataDir() / RemoteConfigStore::kFileName)
            << R"({"fetchedAt": )" << fetchedAt << R"(, "values": {"GameConfigData": "saved"}})";
        // The counter runs on through the loop, so each round compares with its own starting
        // point.
        const int before = hits;
        UseUrl(server.Url("/config"));
        // Only the age is distrusted; the values in the same file are still used.
        EXPECT_EQ(config().GetString(kKey), "saved") << fetchedAt;
        // The limit of 1e9 seconds is over 31 years. A fetch time in the future gives a negative
        // age, which a plain comparison would take as fresh, so the extra hit shows that it was
        // not.
        EXPECT_TRUE(FetchNow(1e9).succeeded()) << fetchedAt;
        EXPECT_EQ(hits, before + 1) << fetchedAt;
    }
}

// The reason must appear somewhere in the task's error and directly after "fetch failed: " in the
// log, so it has to be the start of the logged message.
struct FailureCase {
    const char* name;
    const char* path;  // on the test server; "down": a closed port; "": no address
    const char* reason;
};

class RemoteConfigFailure : public RemoteConfigTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RemoteConfigFailure, CompletesAsFailedWithALogLine) {
    const FailureCase& c = GetParam();
    std::string path = c.path;
    // Three ways to read path: "down" becomes a port nobody listens on, an empty text or a full
    // address is used as it stands, and anything else is a route on the test server.
    if (path == "down") UseUrl("http://127.0.0.1:" + std::to_string(test::LoopbackServer::ClosedPort()) + "/config");
    else if (path.empty() || path.find("://") != std::string::npos) UseUrl(path);
    else UseUrl(server.Url(path));
    // Given after the restart so that the new service has it; reading it at the end shows that a
    // failed fetch leaves the defaults in force.
    config().SetDefaults({{kKey, "default"}});

    RemoteConfigTask task = FetchNow();
    EXPECT_FALSE(task.succeeded());
    EXPECT_NE(task.error().find(c.reason), std::string::npos) << task.error();
    EXPECT_TRUE(Logged(std::string("Remote config: fetch failed: ") + c.reason));
    EXPECT_FALSE(config().Activate());
    EXPECT_EQ(config().GetString(kKey), "default");
}

// The limit is written out in two reasons as 1048576, which is 1024 times 1024, so a change to
// kMaxDocumentBytes needs both edited. The declared and the streamed document must be refused with
// the same words.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoteConfigFailure,
    ::testing::Values(FailureCase{"ServerDown", "down", "no connection"},
                      FailureCase{"Non200", "/status500", "server answered HTTP 500"},
                      FailureCase{"RedirectNotFollowed", "/redirect", "server answered HTTP 302"},
                      FailureCase{"MalformedJson", "/malformed", "document is not valid JSON"},
                      FailureCase{"NotAnObject", "/array", "document is not a JSON object"},
                      FailureCase{"NonStringValue", "/number", "parameter \"a\" is not a string"},
                      FailureCase{"OversizeDeclared", "/oversize", "document larger than 1048576 bytes refused"},
                      FailureCase{"OversizeStreamed", "/oversize-chunked", "document larger than 1048576 bytes refused"},
                      FailureCase{"NoAddress", "", "no address configured"},
                      FailureCase{"RefusedAddress", "ftp://host/config", "address refused"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fh
