// The real level's map by touch and mouse: the mini map opens the big map, a
// finger drags and two fingers pinch it through its picture, its buttons zoom
// and close it.
#include <gtest/gtest.h>

#include <string>

#include "HeadlessFixture.h"
#include "OpeningTour.h"
#include "common/SceneNames.h"
#include "content/Scenes.h"
#include "content/level/LevelScene.h"
#include "navigation/GameUI.h"
#include "platform/core/Time.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiLayout.h"

namespace fh::test {
namespace {

class MapTouchTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        content::RegisterScenes(engine());
        // A quest that opens at the level-start panel: its truck is handed over at once.
    content::level::ChooseLevel(2);
        engine().LoadSceneNow(scenes::kLevel);
        for (int frame = 0; !OpeningTourOver() && frame < kOpeningTourFrames; ++frame) Step();
        Step(30);  // the first quest has handed over its truck
        ASSERT_NE(GameUI::Instance(), nullptr);
        big = GameUI::Instance()->mapUI.bigMapView.get();
        ASSERT_NE(big, nullptr);
    }

    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    Vector2 CentreOf(const char* path) {
        GameObject* go = UI::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? UiLayout::ScreenRect(*go).value_or(Rect{}).center() : Vector2{};
    }
    void Click(const char* path) {
        Vector2 at = CentreOf(path);
        input().PointerDown(0, at);
        Step();
        input().PointerUp(0, at);
        Step();
    }
    bool BigMapOpen() { return UI::Find("Canvas/bigMap")->activeSelf(); }

    Camera* big = nullptr;
};

TEST_F(MapTouchTest, TheMiniMapOpensTheBigMapWhichFingersDragAndPinchAndItsButtonsZoomAndClose) {
    ASSERT_FALSE(BigMapOpen());
    EXPECT_FALSE(big->gameObject()->activeInHierarchy()) << "the big map's camera rests while the map is closed";
    Click("Canvas/PlayerHUD/NavigationMap/miniMap");
    ASSERT_TRUE(BigMapOpen());
    EXPECT_TRUE(big->gameObject()->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // One finger drags the map through its picture (the driving kit, faded out, takes nothing).
    const Vector2 middle{640, 360};
    const Vector3 before = big->transform()->localPosition();
    input().TouchBegin(1, middle);
    Step();
    input().TouchMove(1, middle + Vector2{120, 0});
    Step();
    input().TouchEnd(1, middle + Vector2{120, 0});
    Step();
    EXPECT_LT(big->transform()->localPosition().x, before.x - 1) << "dragged right: the view moves left";

    // Two fingers spreading bring the view closer (the big map's sizes are negative).
    const float size = big->orthographicSize();
    input().TouchBegin(2, middle - Vector2{60, 0});
    input().TouchBegin(3, middle + Vector2{60, 0});
    Step();
    input().TouchMove(2, middle - Vector2{200, 0});
    input().TouchMove(3, middle + Vector2{200, 0});
    Step();
    input().TouchEnd(2, middle - Vector2{200, 0});
    input().TouchEnd(3, middle + Vector2{200, 0});
    Step();
    EXPECT_GT(big->orthographicSize(), size);

    big->set_orthographicSize(-600);
    Click("Canvas/bigMap/MapButtons/ZoomInButton");
    EXPECT_FLOAT_EQ(big->orthographicSize(), -550);
    Click("Canvas/bigMap/MapButtons/ZoomOutButton");
    EXPECT_FLOAT_EQ(big->orthographicSize(), -600);

    Click("Canvas/bigMap/MapButtons/CloseMapButton");
    EXPECT_FALSE(BigMapOpen());
    EXPECT_FALSE(big->gameObject()->activeInHierarchy());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace fh::test
