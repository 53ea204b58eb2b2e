/*
 * Sets values on images, sliders, texts, canvas groups and rect transforms in a headless scene and
 * reads them back, together with the log and the listener calls. No test here steps a frame, so
 * the setters have to take effect at once. A number outside its range is clamped, while one that
 * cannot be used, such as a NaN or a slider minimum above the maximum, is refused and the old
 * value stays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "HeadlessFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using namespace fh;

namespace {

class ElementsTest : public test::HeadlessFixture {};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST_F(ElementsTest, FillAmountIsClampedAndANonNumberIsRefused) {
    Image* meter = Create("RescueMeterFill")->AddComponent<Image>();
    struct Case {
        float set, expected;
    };
    // The cases share one image and their order matters: 0.42 comes right before the NaN, so the
    // refused set has a known value to keep.
    for (Case c : {Case{0.3f, 0.3f}, Case{-0.5f, 0.0f}, Case{1.7f, 1.0f}, Case{0.42f, 0.42f}, Case{kNaN, 0.42f}}) {
        meter->set_fillAmount(c.set);
        EXPECT_FLOAT_EQ(meter->fillAmount(), c.expected) << "set " << c.set;
    }
    EXPECT_TRUE(Logged("fill amount is not a number"));
}

TEST_F(ElementsTest, SliderKeepsItsValueInsideItsRangeAndTellsListenersOfChanges) {
    Slider* s = Create("MusicSlider")->AddComponent<Slider>();
    std::vector<float> heard;
    s->AddListener([&](float v) { heard.push_back(v); });
    s->set_maxValue(180);
    s->set_value(200);
    EXPECT_FLOAT_EQ(s->value(), 180);
    s->set_maxValue(90);  // lowering the maximum pulls the value down with it
    EXPECT_FLOAT_EQ(s->value(), 90);
    s->set_value(-3);
    EXPECT_FLOAT_EQ(s->value(), 0);
    s->SetValueWithoutNotify(45);
    // 45 in the range 0 to 90 is halfway, hence 0.5.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
    // 200 is heard as 180, the lowered maximum as 90, and -3 as 0. Raising the maximum to 180 left
    // the value alone and is not heard, nor is the silent set to 45.
    EXPECT_EQ(heard, (std::vector<float>{180, 90, 0}));
}

TEST_F(ElementsTest, SliderRefusesABoundThatCrossesTheOther) {
    Slider* s = Create("S")->AddComponent<Slider>();
    s->set_maxValue(10);
    s->set_minValue(20);
    EXPECT_FLOAT_EQ(s->minValue(), 0);
    EXPECT_TRUE(Logged("minimum 20.000000 above maximum 10.000000; kept"));
}

TEST_F(ElementsTest, EveryChangeOfATextIsTracedAndASetToTheSameTextIsNot) {
    Text* t = Create("ScoreText")->AddComponent<Text>();
    t->set_text("120");
    t->set_text("120");
    t->set_text("121");
    t->set_text("120");
    auto lines = TraceLines("ui");
    // "120" is traced when first set and again after "121"; the repeat in between leaves no line.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "text \"ScoreText\" = \"120\""), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "text \"ScoreText\" = \"121\""), 1);
    EXPECT_EQ(t->text(), "120");
}

TEST_F(ElementsTest, GroupAlphaMultipliesDownTheTree) {
    GameObject* root = Create("Hud");
    GameObject* child = Create("Map", root->transform());
    root->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    child->AddComponent<CanvasGroup>()->set_alpha(1.5f);  // clamped to 1
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*child), 0.5f);
    child->GetComponent<CanvasGroup>()->set_alpha(0.5f);
    // The group's own alpha times its parent's: 0.5 * 0.5 = 0.25. Before, the child counted as 1,
    // giving 0.5 * 1.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(*child), 0.25f);
}

TEST_F(ElementsTest, RectSizeSpansTheParentBetweenItsAnchors) {
    auto* parent = Create("Panel")->AddComponent<RectTransform>();
    parent->set_sizeDelta({800, 400});
    auto* child = Create("Bar", parent->transform())->AddComponent<RectTransform>();
    child->set_anchorMin({0, 0});
    child->set_anchorMax({0.5f, 1});
    child->set_sizeDelta({-20, 0});
    // The anchors span half of the parent's width and all of its height, and sizeDelta is added to
    // that: 800 * 0.5 - 20 = 380 and 400 + 0 = 400.
    EXPECT_EQ(child->size(), (Vector2{380, 400}));
    // One bad coordinate refuses the whole vector: y keeps 0.5 and does not become the valid 0.
    child->set_pivot({kNaN, 0});
    EXPECT_EQ(child->pivot(), (Vector2{0.5f, 0.5f}));
}

TEST_F(ElementsTest, ASliderListenerThatTearsTheSceneDownLetsTheOthersRunAndReport) {
    Slider* volume = Create("VolumeSlider")->AddComponent<Slider>();
    volume->AddListener([this](float) { engine().LoadSceneNow(99); });
    volume->AddListener([](float) { throw std::runtime_error("boom"); });
    // This set runs both listeners. The first releases the slider's scene, so the slider must not
    // be touched after this call; the log is what remains to check.
    volume->set_value(0.5f);
    EXPECT_TRUE(Logged("a listener failed: boom"));
}
