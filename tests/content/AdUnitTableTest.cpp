/*
 * Checks how the ad slot table is read from JSON: the game's own table must load without slot
 * errors, a bad slot is emptied with one log line, and unreadable text gives an empty table. The
 * tests parse a table, look slots up by name and compare the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "content/AdUnitTable.h"

using namespace fh;
using namespace fh::content;

namespace {

class AdUnitTableTest : public test::HeadlessFixture {
protected:
    int ErrorLines() const {
        int n = 0;
        // Counts lines about a single slot; the message for a table that cannot be read at all has
        // other wording and is not included.
        for (const auto& line : LogLines()) n += line.find("ads.json: slot") != std::string::npos;
        return n;
    }
};

TEST_F(AdUnitTableTest, TheGameTableHasEverySlotAndNoFault) {
    AdUnitTable table = GameAdUnits();
    EXPECT_EQ(ErrorLines(), 0);
    for (const char* slot : {"Banner", "RectBanner", "Interstitial", "CpInterstitial", "Rewarded",
                             "RewardedInterstitial", "AppOpen", "Native"})
        EXPECT_FALSE(table.Slot(slot).ids.empty()) << slot;
    EXPECT_FALSE(table.Slot("CpInterstitial").active);
}

TEST_F(AdUnitTableTest, EachFaultGetsOneLineAndTurnsOnlyItsSlotOff) {
    struct Case {
        const char* slot;
        const char* line;
    };
    // Each faulty slot breaks one rule and is otherwise valid, so its line can be tied to that
    // rule. Positions -1 and 7 lie just outside the accepted range, and 6 is its inclusive upper
    // end.
    AdUnitTable table = ParseAdUnitTable(R"({"slots": {
        "Empty":   {"format": "interstitial", "ids": ["a", ""]},
        "Twice":   {"format": "interstitial", "ids": ["a", "b", "a"]},
        "Size":    {"format": "banner", "ids": ["c"], "size": "huge", "position": 0},
        "Low":     {"format": "banner", "ids": ["d"], "position": -1},
        "High":    {"format": "banner", "ids": ["e"], "position": 7},
        "Edge":    {"format": "banner", "ids": ["f"], "position": 6},
        "Fine":    {"format": "rewarded", "ids": ["g", "h"]}
    }})");
    for (Case c : {Case{"Empty", "an empty id"}, Case{"Twice", "duplicate id \"a\""}, Case{"Size", "unknown size \"huge\""},
                   Case{"Low", "position -1 is not 0 to 6"}, Case{"High", "position 7 is not 0 to 6"}}) {
        EXPECT_TRUE(table.Slot(c.slot).ids.empty()) << c.slot;
        EXPECT_TRUE(Logged(std::string("ads.json: slot \"") + c.slot + "\": " + c.line)) << c.slot;
    }
    EXPECT_EQ(ErrorLines(), 5);
    EXPECT_EQ(table.Slot("Edge").position, 6);
    EXPECT_EQ(table.Slot("Edge").ids.size(), 1u);
    EXPECT_EQ(table.Slot("Fine").ids.size(), 2u);
    // Looking up an unknown name is allowed and gives a slot without ids, the same as a slot
    // turned off by a fault.
    EXPECT_TRUE(table.Slot("Missing").ids.empty());
}

TEST_F(AdUnitTableTest, AMalformedTableShowsNoAds) {
    // The array and the object are left unclosed, so parsing fails as a whole and no slot
    // survives.
    AdUnitTable table = ParseAdUnitTable("{\"slots\": [");
    EXPECT_TRUE(table.slots.empty());
    EXPECT_TRUE(Logged("ads.json: not a JSON object; no ads are shown"));
}

}  // namespace
