/*
 * Checks that a click on the banner's area reaches the banner's handler once, whether it comes
 * from a press by path or from pointer input, and that the area goes away with the banner. Each
 * test starts with the banner already up and counts the handler's lines in the log.
 */
#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "ads/AdsManagerWrapper.h"
#include "content/AdUnitTable.h"
#include "content/startup/AdServiceObjects.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/InputSystem.h"
#include "platform/services/ads/AdNetwork.h"
#include "platform/services/prefs/PlayerPrefs.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiLayout.h"

using namespace fh;

namespace {

// The game's ad service with its banner up at the top of a 1280 x 720 screen.
class BannerClickTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        // Consent is stored before the service is created. The waits after initialising and after
        // asking for the banner give both requests time to finish before a test looks at the
        // screen.
        PlayerPrefs::SetInt("userConsent", 1);
        ads = content::AddAdService(scene(), content::GameAdUnits());
        Step();
        ads->initialize(true);
        Advance(1.5);
        ads->ShowSmartBanner();
        Advance(1.5);
    }
    AdNetwork& network() { return *engine().GetService<AdNetwork>(); }
    int Clicks() const {
        int n = 0;
        for (const auto& line : LogLines()) n += line.find("AdsManagerBanner Clicked") != std::string::npos;
        return n;
    }

    AdsManagerWrapper* ads = nullptr;
};

TEST_F(BannerClickTest, APressOnTheBannersClickAreaReachesTheBannerHandlerOnceNextFrame) {
    ASSERT_EQ(network().OnScreen().size(), 1u);
    ASSERT_TRUE(UI::Press("AdsManager/Banner/Click"));
    EXPECT_EQ(Clicks(), 0);
    // Three frames instead of one, so that a click delivered a second time would be counted too.
    Step(3);
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(BannerClickTest, APointerClickOnTheBannerRectangleIsTheSameClickAndTheAreaGoesWithTheBanner) {
    auto shown = network().OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    const AdRect r = shown[0].rect;
    GameObject* area = UI::Find("AdsManager/Banner/Click");
    ASSERT_TRUE(area && area->activeInHierarchy());
    auto placed = UiLayout::ScreenRect(*area);  // pixels from the bottom left
    ASSERT_TRUE(placed);
    EXPECT_NEAR(placed->x, r.x, 0.5);
    // The ad rectangle measures y down from the top and the layout measures up from the bottom, so
    // the area's top edge is compared. With a screen height of 720 and a y of 0 that edge is at
    // 720.
    EXPECT_NEAR(placed->y + placed->height, network().screenHeight() - r.y, 0.5);
    EXPECT_NEAR(placed->width, r.width, 0.5);
    EXPECT_NEAR(placed->height, r.height, 0.5);

    auto& input = *engine().GetService<InputSystem>();
    // The middle of the banner, one pixel below its top edge, in coordinates that count from the
    // bottom.
    const Vector2 inside{r.x + r.width / 2.0f, static_cast<float>(network().screenHeight() - r.y - 1)};
    ASSERT_EQ(UiEventSystem::Current()->ElementAt(inside)->name(), "Click");
    input.PointerDown(0, inside);
    // A frame passes between down and up, so the press and the release are seen in separate
    // frames.
    Step();
    input.PointerUp(0, inside);
    Step(3);
    EXPECT_EQ(Clicks(), 1);

    ads->HideBanner();
    Step();
    EXPECT_FALSE(area->activeSelf());
    EXPECT_FALSE(UI::Press("AdsManager/Banner/Click"));
    Step(3);
    EXPECT_EQ(Clicks(), 1);
}

}  // namespace
