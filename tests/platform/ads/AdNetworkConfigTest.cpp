/*
 * Checks how the ad network's JSON settings are read and what is used in place of settings that
 * are absent or wrong. Most tests hand a text or a file to AdNetworkConfig together with a
 * capturing logger, then look at both the resulting values and the captured messages. OutcomeFor
 * is the usual way to see a unit's settings, because it also applies the default and the rule for
 * test ids. The last test starts an engine with a settings file and reads them back from its
 * network service.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "HeadlessFixture.h"
#include "platform/core/Log.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/AdNetworkConfig.h"

namespace fh {
namespace {

class AdNetworkConfigTest : public ::testing::Test {
protected:
    AdNetworkConfigTest() {
        // Capture keeps the lines that Logged searches, while the empty sink keeps expected
        // complaints out of the test output.
        log.SetCapture(true);
        log.SetSink([](const LogRecord&) {});
    }
    bool Logged(std::string_view text) const { return log.Contains(text); }
    Logger log;
};

TEST_F(AdNetworkConfigTest, ReadsEveryMember) {
    auto config = AdNetworkConfig::Parse(R"({
        "latency": 0.25, "initLatency": 0, "viewer": {"closeAfter": 2.5}, "deviceId": "desk-1",
        "screen": {"width": 800, "height": 480},
        "default": "nofill",
        "units": {
            "prod/rewarded": {"outcome": "fill", "watchSeconds": 12, "latency": 1, "reward": {"type": "coins", "amount": 10}},
            "prod/broken": {"outcome": "error", "code": 2, "message": "Network error"},
            "prod/native": {"headline": "Fresh hay", "callToAction": "Buy", "advertiser": "Barn Co", "images": 0}
        }})",
                                         log);
    // A failed expectation is what evaluates the streamed part, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.CapturedLines().empty()) << log.CapturedLines().front();
    EXPECT_DOUBLE_EQ(config.loadLatencySeconds, 0.25);
    EXPECT_DOUBLE_EQ(config.initLatencySeconds, 0);
    ASSERT_TRUE(config.viewer);
    EXPECT_EQ(config.viewer->mode, ViewerPolicy::Mode::CloseAfter);
    EXPECT_DOUBLE_EQ(config.viewer->closeAfterSeconds, 2.5);
    EXPECT_EQ(config.deviceId, "desk-1");
    EXPECT_EQ(config.screenWidth, 800);
    EXPECT_EQ(config.screenHeight, 480);

    AdOutcome rewarded = config.OutcomeFor("prod/rewarded");
    EXPECT_EQ(rewarded.kind, AdOutcome::Kind::Fill);
    EXPECT_DOUBLE_EQ(rewarded.watchSeconds, 12);
    EXPECT_EQ(rewarded.latency, 1.0);
    EXPECT_EQ(rewarded.reward.type, "coins");
    EXPECT_DOUBLE_EQ(rewarded.reward.amount, 10);
    auto broken = config.OutcomeFor("prod/broken").failure();
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->code, AdError::kNetwork);
    EXPECT_EQ(broken->message, "Network error");
    AdOutcome native = config.OutcomeFor("prod/native");
    EXPECT_EQ(native.headline, "Fresh hay");
    EXPECT_EQ(native.images, 0);
    // This id is not listed under units, so it takes the configured default, nofill, although a
    // test/ id would otherwise fill.
    EXPECT_EQ(config.OutcomeFor("test/anything").kind, AdOutcome::Kind::NoFill) << "the default wins over the test/ rule";
}

TEST_F(AdNetworkConfigTest, WithoutADefaultTestIdsFillAndOthersFailNamingTheId) {
    AdNetworkConfig config;
    EXPECT_EQ(config.OutcomeFor("test/banner").kind, AdOutcome::Kind::Fill);
    auto failure = config.OutcomeFor("prod/banner").failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, AdError::kInvalidRequest);
    EXPECT_NE(failure->message.find("\"prod/banner\""), std::string::npos);
    // The prefix includes the slash: "testing/x" begins with "test" but is treated like a
    // production id.
    EXPECT_EQ(config.OutcomeFor("testing/x").kind, AdOutcome::Kind::Error);
}

// A settings text with one fault, and a part of the message that must name it.
struct BadMember {
    const char* json;
    const char* logged;
};

class AdNetworkConfigBadMember : public AdNetworkConfigTest, public ::testing::WithParamInterface<BadMember> {};

// A bad value is dropped by itself and parsing goes on. For example, a rejected images count of 9
// leaves unit test/x filling with the default single image and a reward amount of 1.
TEST_P(AdNetworkConfigBadMember, IsReportedAndKeepsItsDefault) {
    AdNetworkConfig defaults;
    AdNetworkConfig config = AdNetworkConfig::Parse(GetParam().json, log);
    EXPECT_TRUE(Logged(GetParam().logged)) << GetParam().json;
    EXPECT_DOUBLE_EQ(config.loadLatencySeconds, defaults.loadLatencySeconds);
    EXPECT_FALSE(config.viewer);
    EXPECT_EQ(config.OutcomeFor("test/x").images, 1);
    EXPECT_EQ(config.OutcomeFor("test/x").reward.amount, 1);
}

// The last two texts, an array and an object cut short, are refused as a whole; the others lose
// only the member named in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkConfigBadMember,
    ::testing::Values(BadMember{R"({"latency": -1})", "config.latency ignored"},
                      BadMember{R"({"latency": "fast"})", "config.latency ignored"},
                      BadMember{R"({"viewer": "sometimes"})", "viewer ignored"},
                      BadMember{R"({"units": {"test/x": "maybe"}})", "units.\"test/x\" ignored"},
                      BadMember{R"({"units": {"test/x": {"images": 9}}})", "units.\"test/x\".images ignored"},
                      BadMember{R"({"units": {"test/x": {"reward": {"amount": "ten"}}}})", "reward.amount ignored"},
                      BadMember{R"({"screen": {"width": 0}})", "screen.width ignored"},
                      BadMember{R"({"lateny": 1})", "unknown member \"lateny\""},
                      BadMember{R"([1, 2])", "not a JSON object"}, BadMember{R"({"latency": )", "not a JSON object"}));

TEST_F(AdNetworkConfigTest, UnreadableOrOversizeFilesFallBackToDefaults) {
    test::TempDir dir;
    AdNetworkConfig missing = AdNetworkConfig::Load(dir.path() / "none.json", log);
    EXPECT_TRUE(Logged("cannot read"));
    EXPECT_TRUE(missing.units.empty());

    auto big = dir.path() / "big.json";
    // One byte over the limit. The temporary stream closes at the end of the statement, so the
    // full size is on disk before Load looks at it.
    std::ofstream(big) << std::string(AdNetworkConfig::kMaxFileBytes + 1, ' ');
    AdNetworkConfig::Load(big, log);
    EXPECT_TRUE(Logged("larger than"));
}

class AdsConfigOption : public test::HeadlessFixture {};

TEST_F(AdsConfigOption, TheEnginesNetworkUsesTheFileGiven) {
    auto file = dataDir() / "ads.json";
    std::ofstream(file) << R"({"latency": 0.2, "units": {"prod/x": "nofill"}})";
    options.adsConfig = file;
    // The option is read when the engine starts, so it has to be set first, and the network
    // service is fetched afterwards from the new engine.
    Restart();
    AdNetwork* network = engine().GetService<AdNetwork>();
    ASSERT_NE(network, nullptr);
    EXPECT_DOUBLE_EQ(network->config().loadLatencySeconds, 0.2);
    EXPECT_EQ(network->config().OutcomeFor("prod/x").kind, AdOutcome::Kind::NoFill);
    EXPECT_EQ(network->viewerPolicy().mode, ViewerPolicy::Mode::WatchToEnd) << "headless runs watch to the end";
}

}  // namespace
}  // namespace fh
