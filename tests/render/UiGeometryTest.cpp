// The canvases' quads: fills, button looks, sliders, raw images, texts, group
// transparency, and no allocation once a screen has been drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "AllocationCounter.h"
#include "HeadlessFixture.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/ui/UiGeometry.h"

namespace fh::render {
namespace {

// Lays out a canvas's elements and checks the vertices and draw commands that come out. A test
// adds elements and components, calls Build, then looks for its quads by colour, mode or position,
// since vertices carry no link to their element. Positions are in pixels with y upwards, so on a
// 1280 x 720 screen the canvas's centre is at 640, 360. The element list and the geometry live as
// long as the fixture, which lets repeated builds reuse their memory.
class UiGeometryTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        std::string error;
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs
        // with a null canvas.
        ASSERT_TRUE(fonts.Load(FontLibrary::DefaultRegular(), FontLibrary::DefaultBold(), error)) << error;
        canvas = Create("Canvas")->AddComponent<Canvas>();
    }
    // An element of `size` canvas units centred at `at` (the canvas's centre is 0, 0).
    GameObject* Element(const char* name, Vector2 at, Vector2 size, GameObject* parent = nullptr) {
        // Without a parent the element hangs directly under the canvas; with one, its position is
        // relative to that parent and it comes under any CanvasGroup there.
        GameObject* go = Create(name, (parent ? parent : canvas->gameObject())->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->set_anchoredPosition(at);
        rt->set_sizeDelta(size);
        return go;
    }
    // Collect has to come first, as AddCanvas reads the list it fills. Begin drops the last
    // build's output, so pointers into the vertices or commands should not be used across a call.
    void Build() {
        UiLayout::Collect(*canvas, elements);
        ui.Begin();
        ui.AddCanvas(*canvas, elements, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()), fonts,
                     lookup);
    }
    // The x extent of the vertices drawn in `c`.
    std::pair<float, float> Span(Color c) const {
        // These bounds are out of reach of any screen position. If no vertex has the colour, lo
        // stays at 1e9, and callers compare with that value to tell whether the colour was drawn
        // at all.
        float lo = 1e9f, hi = -1e9f;
        for (const UiVertex& v : ui.vertices())
            if (std::fabs(v.r - c.r) < 1e-4f && std::fabs(v.g - c.g) < 1e-4f && std::fabs(v.b - c.b) < 1e-4f &&
                std::fabs(v.a - c.a) < 1e-4f) {
                lo = std::min(lo, v.x);
                hi = std::max(hi, v.x);
            }
        return {lo, hi};
    }

    FontLibrary fonts;
    Canvas* canvas = nullptr;
    std::vector<UiElement> elements;
    UiGeometry ui;
    // Only mapA has a texture here, number 7. Zero stands for no texture, and such an image must
    // give no picture command.
    UiGeometry::TextureLookup lookup = [](std::string_view name) -> uint32_t { return name == "mapA" ? 7u : 0u; };
};

TEST(SpriteShapeTest, NamesChooseTheOutline) {
    EXPECT_EQ(ShapeOfSprite("UISprite"), SpriteShape::Rounded);
    EXPECT_EQ(ShapeOfSprite(""), SpriteShape::Rounded);
    EXPECT_EQ(ShapeOfSprite("circle_64"), SpriteShape::Circle);
    EXPECT_EQ(ShapeOfSprite("SteeringStick"), SpriteShape::Circle);
    EXPECT_EQ(ShapeOfSprite("Knob"), SpriteShape::Circle);
    EXPECT_EQ(ShapeOfSprite("Background"), SpriteShape::Square);
    EXPECT_EQ(ShapeOfSprite("WhiteSquare"), SpriteShape::Square);
}

TEST_F(UiGeometryTest, FillCutsThePictureFromTheLeftAndTheButtonStateTintsIt) {
    GameObject* bar = Element("Bar", {0, 0}, {200, 20});
    auto* image = bar->AddComponent<Image>();
    image->set_color({1, 0, 0, 1});
    image->set_fillAmount(0.5f);
    // Taller than wide, so its fill must rise from the bottom instead of running from the left.
    GameObject* tall = Element("Meter", {300, 0}, {20, 200});
    auto* meter = tall->AddComponent<Image>();
    meter->set_color({0, 1, 0, 1});
    meter->set_fillAmount(0.25f);
    GameObject* buttonGo = Element("Ok", {0, -100}, {100, 40});
    buttonGo->AddComponent<Image>()->set_color({0.5f, 1, 1, 1});
    auto* button = buttonGo->AddComponent<Button>();
    button->set_pressed(true);
    Build();
    auto [lo, hi] = Span({1, 0, 0, 1});
    EXPECT_FLOAT_EQ(lo, 540);  // 640 - 100: the bar's left edge on a 1280 x 720 screen
    EXPECT_FLOAT_EQ(hi, 640);  // half of it
    float top = -1e9f;
    for (const UiVertex& v : ui.vertices())
        if (v.g == 1 && v.r == 0) top = std::max(top, v.y);
    EXPECT_FLOAT_EQ(top, 360 - 100 + 50);  // a quarter of the tall meter, from the bottom
    Color pressed = ButtonTint(Button::State::Pressed);
    EXPECT_NE(Span({0.5f * pressed.r, pressed.g, pressed.b, 1}).first, 1e9f);
    // The button is still set as pressed, so this also checks that the disabled look wins over the
    // pressed one.
    button->set_interactable(false);
    Build();
    Color disabled = ButtonTint(Button::State::Disabled);
    EXPECT_NE(Span({0.5f * disabled.r, disabled.g, disabled.b, disabled.a}).first, 1e9f);
}

TEST_F(UiGeometryTest, SlidersRawImagesAndGroupTransparency) {
    GameObject* panel = Element("Panel", {0, 0}, {1280, 720});
    panel->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    GameObject* sliderGo = Element("Volume", {0, 0}, {400, 40}, panel);
    auto* slider = sliderGo->AddComponent<Slider>();
    slider->set_value(0.25f);
    GameObject* map = Element("Map", {0, 200}, {100, 100}, panel);
    auto* raw = map->AddComponent<RawImage>();
    raw->set_texture("mapA");
    raw->set_uvRect({0.25f, 0, 0.5f, 1});
    Element("Other", {0, -200}, {100, 100}, panel)->AddComponent<RawImage>()->set_texture("missing");
    Build();
    Color fill = SliderLook::kFill;
    // The group's alpha of 0.5 multiplies into each child's colour, and Span compares alpha too,
    // so the colour searched for must be halved as well.
    fill.a *= 0.5f;
    auto [lo, hi] = Span(fill);
    // The slider is 400 wide around 640, so it starts at 440, and a value of 0.25 fills 100 pixels
    // from there.
    EXPECT_FLOAT_EQ(lo, 440);
    EXPECT_FLOAT_EQ(hi, 540);  // a quarter of 400
    bool handle = false;
    // The handle is told by its negative radius. Taking a vertex's local offset lx from its x
    // gives the middle of its shape, which must sit where the fill ends, at 540.
    for (const UiVertex& v : ui.vertices()) handle |= v.radius < 0 && std::fabs(v.x - v.lx - 540) < 1e-3f;
    EXPECT_TRUE(handle);
    const UiCommand* picture = nullptr;
    int pictures = 0;
    for (const UiCommand& c : ui.commands())
        if (c.mode == UiMode::Picture) picture = &c, ++pictures;
    ASSERT_EQ(pictures, 1);  // a texture nobody draws into shows nothing
    EXPECT_EQ(picture->texture, 7u);
    // Shapes before it may share its run; the picture's own corners are in it too.
    auto first = std::find_if(ui.vertices().begin() + picture->first,
                              ui.vertices().begin() + picture->first + picture->count,
                              [](const UiVertex& v) { return v.mode == static_cast<float>(UiMode::Picture); });
    ASSERT_NE(first, ui.vertices().begin() + picture->first + picture->count);
    // The first picture corner takes the left edge of the uv rectangle, not 0, so only the chosen
    // part of the texture is shown.
    EXPECT_FLOAT_EQ(first->u, 0.25f);
    EXPECT_FLOAT_EQ(first->a, 0.5f);
    slider->set_interactable(false);
    Build();
    for (const UiVertex& v : ui.vertices()) EXPECT_GE(v.radius, 0) << "a fixed slider has no handle";
}

TEST_F(UiGeometryTest, TextSitsInItsRectangleAtTheCanvasScaleAndAllocatesNothingOnceDrawn) {
    Screen::SetSize(2560, 1440);  // twice the reference: canvas units are two pixels
    GameObject* label = Element("Label", {0, 0}, {300, 60});
    // A button under a group too: its look asks the groups above it every frame.
    GameObject* group = Element("Group", {0, -200}, {400, 100});
    group->AddComponent<CanvasGroup>()->set_alpha(0.9f);
    GameObject* ok = Element("Ok", {0, 0}, {200, 60}, group);
    ok->AddComponent<Image>();
    ok->AddComponent<Button>();
    auto* text = label->AddComponent<Text>();
    text->set_text("Hello there, farmer");
    text->set_fontSize(20);
    text->set_color({0, 0, 0, 1});
    Build();
    ASSERT_FALSE(ui.vertices().empty());
    // The button's shapes and the label's glyphs share one command, so the atlas is bound for
    // both.
    ASSERT_EQ(ui.commands().size(), 1u);
    ASSERT_NE(ui.commands()[0].atlas, nullptr);
    // Font size 20 at a scale of 2 is baked at 40 pixels, not stretched from a smaller atlas.
    EXPECT_EQ(ui.commands()[0].atlas->pixelSize, 40);
    for (const UiVertex& v : ui.vertices()) {
        if (v.mode != static_cast<float>(UiMode::Glyphs)) continue;
        // The label is 300 units wide, which is 600 pixels, so it reaches 300 to each side of the
        // centre at 1280. One pixel of slack is allowed for glyph edges.
        EXPECT_GE(v.x, 1280 - 300 - 1);
        EXPECT_LE(v.x, 1280 + 300 + 1);
    }
    const UiVertex* before = ui.vertices().data();
    size_t allocations = test::AllocationsSoFar();
    // Setting the size it already has must not cost an allocation in the frames that follow.
    text->set_fontSize(20);
    for (int frame = 0; frame < 3; ++frame) Build();
    EXPECT_EQ(test::AllocationsSoFar(), allocations);
    // The same address shows that the vertices were rebuilt in the storage of the first build.
    EXPECT_EQ(ui.vertices().data(), before);
}

}  // namespace
}  // namespace fh::render
