/*
 * Checks how an event's base name and a 0-based index become the name that is sent, and what a
 * negative number turns into.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "ads/AnalyticsEvents.h"

using namespace fh;

namespace {

struct NumberedCase {
    std::string_view event;
    int index;  // 0-based quest or level index
    const char* sent;
};

class AnalyticsEventsTest : public test::HeadlessFixture, public ::testing::WithParamInterface<NumberedCase> {};

TEST_P(AnalyticsEventsTest, IndexCountedFromOneIsAppendedInPlainDecimal) {
    EXPECT_EQ(events::ForQuest(GetParam().event, GetParam().index), GetParam().sent);
}

// The number follows the base name with no separator: index 9 becomes 10, so "Level_startv37"
// gives "Level_startv3710". Indices 9 and 11 cover two-digit results.
INSTANTIATE_TEST_SUITE_P(Names, AnalyticsEventsTest,
                         ::testing::Values(NumberedCase{events::Level_startv37, 0, "Level_startv371"},
                                           NumberedCase{events::Level_startv37, 9, "Level_startv3710"},
                                           NumberedCase{events::Level_startv37, 11, "Level_startv3712"},
                                           NumberedCase{events::levelbuttonv36, 3, "levelbuttonv364"},
                                           NumberedCase{events::QuestDropoffv38, 0, "QuestDropoffv381"},
                                           NumberedCase{events::mindpoint_locationv39, 4, "mindpoint_locationv395"}));

// A plain TEST_F on a parameterised fixture, so GetParam must not be called here. Numbered takes
// the number as it is, and -3 is sent as 0.
TEST_F(AnalyticsEventsTest, NegativeNumberIsReportedNotSentWithASign) {
    EXPECT_EQ(events::Numbered(events::Nextlevelv36, -3), "Nextlevelv360");
    EXPECT_TRUE(Logged("negative"));
}

}  // namespace
