/*
 * Checks how a pane is shifted sideways by the distances handed to it: a UI pane through its
 * anchored position, driven by slider changes, and an object without a RectTransform through its
 * world position. Each shift builds on the last, so the table's rows depend on their order.
 */
#include <cmath>
#include <limits>

#include "HeadlessFixture.h"
#include "common/MoveContent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace fh::test {
namespace {

class MoveContentTest : public HeadlessFixture {};

// Bound to a slider as the scenes bind it: each change passes its value on,
// from inside a frame.
TEST_F(MoveContentTest, EachValueIsAddedToTheUiPanesXAndTheYStays) {
    GameObject* pane = Create("Pane");
    auto* rect = pane->AddComponent<RectTransform>();
    rect->set_anchoredPosition({10, 5});
    auto* mover = pane->AddComponent<MoveContent>();
    auto* slider = Create("Slider")->AddComponent<Slider>();
    // The range holds the slider's values in the table, -60 to 25, so each can reach the pane
    // whole.
    slider->set_minValue(-100);
    slider->set_maxValue(100);
    slider->AddListener([mover](float v) { mover->MoveContentPane(v); });
    // x is the running total from the start at 10: 10 + 25 = 35, 35 - 60 = -25, -25 + 0.5 = -24.5.
    // NaN must leave that last total as it was.
    struct Case {
        float value, x;
    } cases[] = {{25, 35}, {-60, -25}, {0.5f, -24.5f}, {std::numeric_limits<float>::quiet_NaN(), -24.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // NaN goes straight to the mover, so the check does not hang on what the slider makes of
        // it.
        if (std::isnan(c.value))
            mover->MoveContentPane(c.value);
        else
            slider->set_value(c.value);
        Step();
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, c.x);
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 5);
    }
    EXPECT_TRUE(Logged("MoveContent \"Pane\": moved by nan, which is not a distance; the pane stays"));
}

TEST_F(MoveContentTest, APaneOutsideTheUiMovesAlongTheWorldsX) {
    GameObject* strip = Create("Strip");
    strip->transform()->set_position({1, 2, 3});
    strip->AddComponent<MoveContent>()->MoveContentPane(-4);
    EXPECT_EQ(strip->transform()->position(), (Vector3{-3, 2, 3}));
}

}  // namespace
}  // namespace fh::test
