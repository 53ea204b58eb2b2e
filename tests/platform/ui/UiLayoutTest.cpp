/*
 * Checks where UiLayout puts canvas elements on the screen, and in what order and with what alpha
 * it lists them. Each test hangs objects under a Canvas and compares ScaleFactor, ScreenRect or
 * Collect with values worked out by hand. Canvas units turn into pixels through the scale factor;
 * the expected numbers rest on a 1280 x 720 reference, with y growing upward from the bottom left.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HeadlessFixture.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

using namespace fh;

namespace {

class UiLayoutTest : public test::HeadlessFixture {
protected:
    // With amin equal to amax, size is the element's own size. With the anchors apart it is added
    // to the span between them, so {-40, -40} on a stretched element makes it 40 units smaller
    // each way.
    RectTransform* Element(const char* name, GameObject* parent, Vector2 amin, Vector2 amax, Vector2 pos,
                           Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = go->AddComponent<RectTransform>();
        rt->set_anchorMin(amin);
        rt->set_anchorMax(amax);
        rt->set_anchoredPosition(pos);
        rt->set_sizeDelta(size);
        rt->set_pivot(pivot);
        return rt;
    }
};

// The ASSERT leaves only this helper, not the calling test; it keeps the lines below it from
// reading an empty optional.
void ExpectRect(const std::optional<Rect>& r, Rect want) {
    ASSERT_TRUE(r.has_value());
    EXPECT_NEAR(r->x, want.x, 1e-3);
    EXPECT_NEAR(r->y, want.y, 1e-3);
    EXPECT_NEAR(r->width, want.width, 1e-3);
    EXPECT_NEAR(r->height, want.height, 1e-3);
}

}  // namespace

TEST_F(UiLayoutTest, ScaleFollowsTheScreenBetweenWidthAndHeight) {
    Canvas* c = Create("Canvas")->AddComponent<Canvas>();
    struct Case {
        float w, h, match, want;
    };
    // Match 0 takes the width ratio, 1 the height ratio, and values between blend them as powers.
    // For 2560 x 720 the ratios are 2 and 1, so match 0.5 gives 2^0.5 * 1^0.5 = 1.414, where a
    // plain average would give 1.5.
    for (Case k : {Case{1280, 720, 0.5f, 1}, Case{2560, 1440, 0.5f, 2}, Case{2560, 720, 0, 2}, Case{2560, 720, 1, 1},
                   Case{2560, 720, 0.5f, 1.41421356f}, Case{640, 720, 1, 1}}) {
        c->matchWidthOrHeight = k.match;
        EXPECT_NEAR(UiLayout::ScaleFactor(*c, k.w, k.h), k.want, 1e-4) << k.w << "x" << k.h << " match " << k.match;
    }
    // The uiScale setting multiplies the screen's own factor, here 1 * 1.5.
    Screen::set_uiScale(1.5f);
    c->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(UiLayout::ScaleFactor(*c, 1280, 720), 1.5f, 1e-5);
}

TEST_F(UiLayoutTest, AnchorsPivotsAndPassThroughParentsPlaceElementsInPixels) {
    Screen::SetSize(2560, 1440);  // twice the reference: every canvas unit is 2 pixels
    GameObject* canvas = Create("Canvas");
    canvas->AddComponent<Canvas>();
    // A panel stretched over the canvas with a 20-unit margin, a plain grouping
    // object inside it, and a button anchored to the panel's bottom-right corner.
    RectTransform* panel = Element("Panel", canvas, {0, 0}, {1, 1}, {0, 0}, {-40, -40});
    // The group is given no RectTransform, so it has to pass its parent's rectangle on; the
    // button's anchors then still refer to the panel.
    GameObject* group = Create("Group");
    group->transform()->SetParent(panel->transform(), false);
    RectTransform* button = Element("OkButton", group, {1, 0}, {1, 0}, {-10, 10}, {200, 60}, {1, 0});

    ExpectRect(UiLayout::ScreenRect(*panel->gameObject()), {40, 40, 2480, 1360});
    ExpectRect(UiLayout::ScreenRect(*group), {40, 40, 2480, 1360});
    // Right edge at 1260 - 10 units, bottom at 20 + 10 units, in pixels.
    ExpectRect(UiLayout::ScreenRect(*button->gameObject()), {2500 - 400, 60, 400, 120});
    EXPECT_FALSE(UiLayout::ScreenRect(*Create("Loose")).has_value());
}

TEST_F(UiLayoutTest, CollectListsShownElementsInDrawingOrderWithTheirGroupsAlpha) {
    GameObject* canvas = Create("Canvas");
    Canvas* c = canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    RectTransform* a = Element("A", canvas, {0, 0}, {1, 1}, {}, {});
    // Alphas multiply down the tree: A1 gets 0.5 * 0.5 = 0.25, while B, a sibling of A, gets only
    // the canvas's 0.5.
    a->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    RectTransform* a1 = Element("A1", a->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    RectTransform* hidden = Element("Hidden", canvas, {0, 0}, {1, 1}, {}, {});
    Element("UnderHidden", hidden->gameObject(), {0, 0}, {1, 1}, {}, {});
    // An inactive element takes its whole branch out of the list. UnderHidden was not switched off
    // itself and must still be missing, which leaves four entries.
    hidden->gameObject()->SetActive(false);
    RectTransform* b = Element("B", canvas, {0, 0}, {0, 0}, {}, {10, 10});

    std::vector<UiElement> out;
    UiLayout::Collect(*c, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].object, canvas);
    EXPECT_EQ(out[1].object, a->gameObject());
    EXPECT_EQ(out[2].object, a1->gameObject());
    EXPECT_EQ(out[3].object, b->gameObject());
    EXPECT_FLOAT_EQ(out[0].alpha, 0.5f);
    EXPECT_FLOAT_EQ(out[2].alpha, 0.25f);
    EXPECT_FLOAT_EQ(out[3].alpha, 0.5f);
    ExpectRect(out[2].rect, {635, 355, 10, 10});
}

// A scaled element grows or shrinks about its pivot, its children with it; the
// drawing and the pointer's hits (ScreenRect) agree. A mirrored one is as big.
TEST_F(UiLayoutTest, LocalScaleSizesAnElementAboutItsPivotAndItsChildrenWithIt) {
    GameObject* canvas = Create("Canvas");
    Canvas* c = canvas->AddComponent<Canvas>();
    // A 200 x 100 circle centred on the canvas, and a 20 x 10 child 40 units right of its centre.
    RectTransform* circle = Element("BigCircle", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100});
    RectTransform* dot = Element("Dot", circle->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 0}, {20, 10});
    RectTransform* corner = Element("Corner", canvas, {0, 0}, {0, 0}, {10, 10}, {100, 100}, {0, 0});
    struct Case {
        Vector3 circle, corner;
        Rect circleRect, dotRect, cornerRect;
    } cases[] = {
        {{1, 1, 1}, {1, 1, 1}, {540, 310, 200, 100}, {670, 355, 20, 10}, {10, 10, 100, 100}},
        {{1.5f, 0.5f, 1}, {2, 2, 1}, {490, 335, 300, 50}, {685, 357.5f, 30, 5}, {10, 10, 200, 200}},
        {{-0.5f, 2, 1}, {0, 1, 1}, {590, 260, 100, 200}, {655, 350, 10, 20}, {10, 10, 0, 100}},
    };
    // Only the size of a scale counts, not its sign: at -0.5 the dot's centre lies at 640 + 40 *
    // 0.5 = 660, on the same side as before. At 1.5 it lies at 640 + 60 = 700 and the dot is 30
    // wide, hence x 685. The corner scaled to 0 keeps its place in the list with width 0.
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "circle scale " << k.circle.x << " x " << k.circle.y);
        circle->transform()->set_localScale(k.circle);
        corner->transform()->set_localScale(k.corner);
        ExpectRect(UiLayout::ScreenRect(*circle->gameObject()), k.circleRect);
        ExpectRect(UiLayout::ScreenRect(*dot->gameObject()), k.dotRect);
        ExpectRect(UiLayout::ScreenRect(*corner->gameObject()), k.cornerRect);
        std::vector<UiElement> out;
        UiLayout::Collect(*c, out);
        ASSERT_EQ(out.size(), 4u);
        ExpectRect(out[1].rect, k.circleRect);
        ExpectRect(out[2].rect, k.dotRect);
        ExpectRect(out[3].rect, k.cornerRect);
    }
}
