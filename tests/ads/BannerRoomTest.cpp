/*
 * Checks that a HUD group gives up room at its top while a full-width banner lies there and takes
 * it back afterwards. The fixture builds a stretched group with a badge on its top edge, so the
 * badge's screen position shows the room that was made. Banners are created directly on the
 * network, so the group has to react to what is on screen and not to calls on the ad service.
 */
#include <gtest/gtest.h>

#include "HeadlessFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "ads/BannerRoom.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/ads/BannerView.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

using namespace fh;

namespace {

// A HUD group filling a 1280 x 720 canvas with a badge hanging from its top edge.
class BannerRoomTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, because Create needs its engine.
        HeadlessFixture::SetUp();
        Create("AdsManager")->AddComponent<AdsManagerWrapper>();
        GameObject* canvas = Create("Canvas");
        canvas->AddComponent<Canvas>();
        hud = Create("HUD", canvas->transform());
        auto* rt = hud->AddComponent<RectTransform>();
        // Anchors at opposite corners with a zero size delta make the group exactly as large as
        // the canvas.
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({1, 1});
        rt->set_sizeDelta({0, 0});
        room = hud->AddComponent<BannerRoom>();
        badge = Create("Badge", hud->transform());
        auto* b = badge->AddComponent<RectTransform>();
        // Anchor and pivot both sit at the top left, so the badge moves down with the group's top
        // edge.
        b->set_anchorMin({0, 1});
        b->set_anchorMax({0, 1});
        b->set_pivot({0, 1});
        b->set_sizeDelta({200, 60});
        Step();
    }
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }
    // The rectangle's y is its lower edge, so the badge height is added: 660 + 60 = 720 with no
    // banner.
    float BadgeTop() { return UiLayout::ScreenRect(*badge)->y + 60; }
    float HudBottom() { return UiLayout::ScreenRect(*hud)->y; }

    GameObject* hud = nullptr;
    GameObject* badge = nullptr;
    BannerRoom* room = nullptr;
};

TEST_F(BannerRoomTest, ATopStripPushesTheTopRowDownByItsHeightUntilItGoesAndABoxInACornerDoesNot) {
    ASSERT_FLOAT_EQ(BadgeTop(), 720);
    struct Case {
        AdSize size;
        AdPosition position;
        bool makesRoom;
    };
    for (const Case& c : {Case{AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Top, true},
                          Case{AdSize::LandscapeAnchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom, false},
                          Case{AdSize::MediumRectangle(), AdPosition::TopLeft, false}}) {
        SCOPED_TRACE(static_cast<int>(c.position));
        auto banner = BannerView::Create(network(), "test/banner", c.size, c.position);
        banner->LoadAd({});
        Advance(1.5);
        auto shown = network().OnScreen();
        ASSERT_EQ(shown.size(), 1u);
        // One more frame lets the group lay itself out after the banner has appeared.
        Step();
        // The strip's own height is expected: one 50 high would put the badge top at 670. Bottom
        // strips and corner boxes give 0.
        const float expected = c.makesRoom ? static_cast<float>(shown[0].rect.height) : 0;
        EXPECT_FLOAT_EQ(room->room(), expected);
        EXPECT_FLOAT_EQ(BadgeTop(), 720 - expected);
        // The group shrinks from the top; a shift of the whole group would move this edge as well.
        EXPECT_FLOAT_EQ(HudBottom(), 0);
        // Hiding alone must return the room, before the banner is destroyed.
        banner->Hide();
        Step(2);
        EXPECT_FLOAT_EQ(BadgeTop(), 720);
        banner->Destroy();
    }
}

}  // namespace
