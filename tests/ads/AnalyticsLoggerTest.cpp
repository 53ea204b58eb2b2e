/*
 * Checks the life of the single analytics logger: created on first use, logged in once the
 * service's check succeeds, kept across scene changes, and still passing events on when the check
 * fails. What was sent is read from the "analytics" trace, where a login appears as a line of its
 * own. The check answers only after some frames, hence the steps between a call and its expected
 * state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "HeadlessFixture.h"
#include "ads/AnalyticsLogger.h"
#include "platform/core/FindObjects.h"

using namespace fh;

namespace {

class AnalyticsLoggerTest : public test::HeadlessFixture {
protected:
    // Compares whole lines, so a name that merely begins with the wanted one does not count.
    bool Sent(std::string_view name) {
        auto lines = TraceLines("analytics");
        return std::find(lines.begin(), lines.end(), name) != lines.end();
    }
};

TEST_F(AnalyticsLoggerTest, FirstUseCreatesTheLoggerWhichLogsInOnceTheServiceAnswers) {
    scene();
    AnalyticsLogger* logger = AnalyticsLogger::Instance();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->gameObject()->name(), "AnalyticsLogger");
    logger->LogEvent("Game_Playv37");
    EXPECT_TRUE(Sent("Game_Playv37")) << "handed over at once, before the check answers";
    EXPECT_FALSE(logger->analyticsInitialized);
    Step(3);
    EXPECT_TRUE(logger->analyticsInitialized);
    EXPECT_EQ(logger->dependencyStatus, AnalyticsStatus::Available);
    auto lines = TraceLines("analytics");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "login"), 1);
}

TEST_F(AnalyticsLoggerTest, SecondLoggerInALaterSceneIsDroppedAndDoesNotLogInAgain) {
    // The later scene brings a logger of its own, which has to give way to the one already living.
    engine().RegisterScene(3, "Menu", [](Scene& s) { s.CreateGameObject("Logger")->AddComponent<AnalyticsLogger>(); });
    scene();
    AnalyticsLogger* first = AnalyticsLogger::Instance();
    Step(3);
    engine().LoadSceneNow(3);
    Step(3);
    EXPECT_EQ(AnalyticsLogger::Instance(), first);
    EXPECT_EQ(FindObjectsOfType<AnalyticsLogger>().size(), 1u);
    auto lines = TraceLines("analytics");
    // Counted over both scenes: a second login by the dropped logger would make this 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "login"), 1);
}

TEST_F(AnalyticsLoggerTest, FailedCheckSendsNoLoginButEveryOtherEvent) {
    // A folder where the event file belongs: the sink cannot be opened, even for root.
    std::filesystem::create_directories(dataDir() / "events.jsonl");
    // The engine is restarted so that it meets the folder when it sets up analytics; the data
    // directory has to survive this.
    Restart();
    scene();
    AnalyticsLogger* logger = AnalyticsLogger::Instance();
    Step(3);
    EXPECT_FALSE(logger->analyticsInitialized);
    EXPECT_EQ(logger->dependencyStatus, AnalyticsStatus::SinkNotWritable);
    EXPECT_TRUE(Logged("SinkNotWritable"));
    logger->LogEvent("Nextlevelv361");
    EXPECT_TRUE(Sent("Nextlevelv361"));
    EXPECT_FALSE(Sent("login"));
}

// A bare engine instead of the fixture, whose engine has the service. Creating the logger,
// stepping and logging must all get by without it.
TEST(AnalyticsLoggerWithoutServiceTest, AnEngineWithoutAnalyticsIsNamedInAnErrorLine) {
    Engine engine;  // no services at all
    // Capture keeps the lines for Contains below, while the empty sink keeps them out of the test
    // output.
    engine.log().SetCapture(true);
    engine.log().SetSink([](const LogRecord&) {});
    engine.CreateEmptyScene();
    AnalyticsLogger* logger = AnalyticsLogger::Instance();
    ASSERT_NE(logger, nullptr);
    engine.Step();
    logger->LogEvent("Game_Playv37");
    EXPECT_FALSE(logger->analyticsInitialized);
    EXPECT_TRUE(engine.log().Contains("AnalyticsLogger: this engine has no analytics service"));
}

}  // namespace
