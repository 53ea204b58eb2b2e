/*
 * Checks how a Logger decides whether a trace line is wanted, from two separate inputs: the
 * categories switched on by name and the capture flag. Each row of a table runs through a fresh
 * Logger, and what the two queries answer is compared with where a sent line really ends up, the
 * sink or the captured list. Two more tests cover turning capture off again and asking from
 * another thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"

using namespace fh;

namespace {

struct SwitchCase {
    const char* name;
    std::vector<std::string> enabled;  // as --trace names them
    bool capture;
    const char* category;  // asked as a trace line names it
    bool wanted;
    // Leaves capture out of account, so a row with capture alone expects wanted true and traced
    // false.
    bool traced;
};

class TraceSwitches : public ::testing::TestWithParam<SwitchCase> {};

}  // namespace

TEST_P(TraceSwitches, ACategoryIsWantedWhenSwitchedOnOrCaptured) {
    const SwitchCase& c = GetParam();
    Logger log;
    int printed = 0;
    log.SetSink([&](const LogRecord&) { ++printed; });
    for (auto& name : c.enabled) log.EnableTrace(name);
    log.SetCapture(c.capture);
    EXPECT_EQ(log.Wants(c.category), c.wanted);
    EXPECT_EQ(log.TraceEnabled(c.category), c.traced);
    // A switched-on category reaches the console; a captured one is kept for the test.
    log.Trace(c.category, "line");
    // With capture alone the line is kept but not printed: 0 calls to the sink, 1 captured record.
    EXPECT_EQ(printed, c.traced ? 1 : 0);
    EXPECT_EQ(log.Captured().size(), c.capture ? 1u : 0u);
}

TEST(TraceSwitchesOff, CapturingOffAgainWantsOnlyTheSwitchedOn) {
    Logger log;
    log.EnableTrace("ui");
    log.SetCapture(true);
    // Ending the capture must not touch the switches: "ui" stays wanted, while "input" was wanted
    // only through the capture.
    log.SetCapture(false);
    EXPECT_TRUE(log.Wants("ui"));
    EXPECT_FALSE(log.Wants("input"));
}

// The flag "scenes" covers lines of both "scene" and "scenes", but the unlisted "custom" does not
// cover "customs". The row name becomes part of the test name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, TraceSwitches,
    ::testing::Values(SwitchCase{"nothingOn", {}, false, "ui", false, false},
                      SwitchCase{"itsOwnCategory", {"ui"}, false, "ui", true, true},
                      SwitchCase{"anotherCategory", {"input"}, false, "ui", false, false},
                      SwitchCase{"pluralFlagSingularLine", {"scenes"}, false, "scene", true, true},
                      SwitchCase{"pluralAskedToo", {"scenes"}, false, "scenes", true, true},
                      SwitchCase{"all", {"all"}, false, "nav", true, true},
                      SwitchCase{"capturingWantsEverything", {}, true, "timeline", true, false},
                      SwitchCase{"anUnlistedCategory", {"custom"}, false, "custom", true, true},
                      SwitchCase{"anUnlistedCategoryOnly", {"custom"}, false, "customs", false, false},
                      SwitchCase{"anUnlistedOneLeavesTheListedOff", {"custom"}, false, "ui", false, false},
                      SwitchCase{"lastOfTheListed", {"nav"}, false, "nav", true, true},
                      SwitchCase{"aPrefixIsNotTheCategory", {"ui"}, false, "u", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TraceSwitchesAcrossThreads, AWorkerSeesACategorySwitchedOnByTheMainThread) {
    Logger log;
    log.SetSink([](const LogRecord&) {});
    log.EnableTrace("analytics");
    bool seen = false;
    std::thread worker([&] { seen = log.Wants("analytics") && !log.Wants("ads"); });
    // The join orders the worker's write to seen before the read below, so a plain bool is enough.
    worker.join();
    EXPECT_TRUE(seen);
}
