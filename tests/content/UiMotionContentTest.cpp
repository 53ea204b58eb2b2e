// What moves on the menu and the splash as their content builds it: the news
// ticker of the menu's loading screen, the slider along the animal gallery's
// list, the main menu's tagline that starts over when the main menu comes back,
// and the splash's tray where each tap lays a coin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessFixture.h"
#include "common/MoveContent.h"
#include "common/NewBehaviourScript.h"
#include "common/SceneNames.h"
#include "common/TestTIME.h"
#include "common/moveAnimation.h"
#include "content/Scenes.h"
#include "content/menu/MenuPaths.h"
#include "content/startup/SplashCoins.h"
#include "menu/MainMenuController.h"
#include "navigation/InFrame.h"
#include "platform/animation/PlayableDirector.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Renderer.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "startup/Loading.h"

namespace fh::test {
namespace {

namespace paths = content::menu;

class UiMotionContentTest : public HeadlessFixture {
protected:
    // Must come before any use of `frame`, which is null until then. The helper object is made
    // after the load, so it belongs to the new scene and is not destroyed with the old one.
    void Load(int scene) {
        content::RegisterScenes(engine());
        engine().LoadSceneNow(scene);
        Step();
        ASSERT_EQ(engine().activeScene()->buildIndex(), scene);
        frame = Create("Frame")->AddComponent<InFrame>();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The two frames give
    // the window change time to take effect before the next check.
    void Press(const char* path) {
        ASSERT_TRUE(UI::Press(path)) << path;
        Step(2);
    }
    static GameObject& At(const char* path) {
        GameObject* go = UI::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    static RectTransform& Rect(const char* path) { return *At(path).GetComponent<RectTransform>(); }
    static std::string TextOf(const char* path) { return At(path).GetComponent<Text>()->text(); }
    // Steps a single frame, so a test can read what the scene made of the action right after the
    // call.
    void InAFrame(std::function<void()> what) {
        frame->action = std::move(what);
        Step();
    }

    InputSystem& input() { return *engine().GetService<InputSystem>(); }

    InFrame* frame = nullptr;
};

TEST_F(UiMotionContentTest, TheMenusLoadingScreenScrollsItsNewsLeftFromTheBandsRightEnd) {
    Load(scenes::kMenu);
    GameObject& loader = At("Canvas/Loader");
    loader.GetComponent<Loading>()->set_enabled(false);  // the screen, without leaving the menu
    // Shown only after its Loading component is off; in the other order that component could wake
    // up enabled and begin its load.
    loader.SetActive(true);
    const char* header = "Canvas/Loader/NewsTicker/Header";
    auto* ticker = At(header).GetComponent<moveAnimation>();
    ASSERT_NE(ticker, nullptr);
    const std::string news = TextOf("Canvas/Loader/NewsTicker/Header/textObj");
    // The ticker allows 11 units for each char of the text: a headline of 40 gives a width of 440,
    // and the header then opens at x = -440.
    const float width = 11.0f * static_cast<float>(news.size());
    const float from = Rect(header).anchoredPosition().x;
    EXPECT_EQ(from, -width) << "it opens with the whole text in sight";
    Step(3);
    EXPECT_EQ(Rect("Canvas/Loader/NewsTicker/Header/textObj").sizeDelta(), (Vector2{width, 43}));
    // A frame lasts 1/60 s, so three frames move the header left by 3/60 of its speed; at a speed
    // of 60 that would be 3 units.
    EXPECT_FLOAT_EQ(Rect(header).anchoredPosition().x, from - 3 * ticker->speed / 60.0f);
    // Once at its end it starts over at the band's right end.
    InAFrame([&] { Rect(header).set_anchoredPosition(Rect("Canvas/Loader/NewsTicker/TickerEnd").anchoredPosition()); });
    Step();
    // The restart differs from the opening: the header goes back to 0, not to -width, and has
    // already made one frame's move to the left when it is read.
    EXPECT_FLOAT_EQ(Rect(header).anchoredPosition().x, -ticker->speed / 60.0f);
}

TEST_F(UiMotionContentTest, TheAnimalSliderSlidesTheListTheOtherWayAndItsButtonsStillChooseAnAnimal) {
    Load(scenes::kMenu);
    Press(paths::kAnimalsPath);
    auto* slider = At("Canvas/AnimalsWindow/AnimalListSlider").GetComponent<Slider>();
    ASSERT_NE(slider, nullptr);
    GameObject& list = At("Canvas/AnimalsWindow/animalsa");
    ASSERT_NE(list.GetComponent<MoveContent>(), nullptr);
    // Half the list's width is the furthest it may slide from its middle, and the slider's maximum
    // has to match it.
    const float reach = list.GetComponent<RectTransform>()->sizeDelta().x / 2;
    EXPECT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(slider->maxValue(), reach);
    // The list moves by the slider's value with the sign turned round: 100 puts it at -100. The
    // -50 needs a range that goes below 0, and a value 10 past the maximum is held at the maximum,
    // so the list stops at -reach. The last case brings it back to the middle.
    struct Case {
        float value, x;
    } cases[] = {{100, -100}, {-50, 50}, {reach + 10, -reach}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        InAFrame([&] { slider->set_value(c.value); });
        EXPECT_FLOAT_EQ(list.GetComponent<RectTransform>()->anchoredPosition().x, c.x);
    }
    // Leaves the list 120 units off its middle, so the button is pressed while it is displaced.
    InAFrame([&] { slider->set_value(120); });
    Press("Canvas/AnimalsWindow/animalsa/Animal2");
    EXPECT_EQ(MainMenuController::Instance()->animalIndex, 2);
}

TEST_F(UiMotionContentTest, TheTaglineStepsThroughItsLinesAndStartsOverWhenTheMainMenuComesBack) {
    Load(scenes::kMenu);
    const char* tagline = "Canvas/MainMenuWindow/LogoPlate/Tagline";
    auto* lines = At("Canvas/MainMenuWindow/LogoPlate").GetComponent<PlayableDirector>();
    ASSERT_NE(At("Canvas/MainMenuWindow/LogoPlate").GetComponent<TestTIME>(), nullptr);
    const std::string first = TextOf(tagline);
    Advance(4.1);
    const std::string second = TextOf(tagline);
    EXPECT_NE(second, first);
    Press(paths::kAnimalsPath);  // the main menu goes
    // Hiding the menu rewinds the timeline, which still counts as playing. Press has stepped two
    // frames, about 0.033 s, so a time under 0.001 shows that it also stands still while hidden.
    EXPECT_LT(lines->time(), 0.001);
    EXPECT_TRUE(lines->playing());
    Advance(5);
    EXPECT_EQ(TextOf(tagline), second) << "a hidden tagline does not move on";
    Press(paths::kAnimalsBackPath);
    // A timeline that went on from where it was hidden would still show the second line here. The
    // same 4.1 s as before must then lead to the second line again.
    EXPECT_EQ(TextOf(tagline), first);
    Advance(4.1);
    EXPECT_EQ(TextOf(tagline), second);
}

TEST_F(UiMotionContentTest, EachTapOnTheSplashLaysTheNextCoinOfTheTraysRow) {
    Load(scenes::kSplash);
    auto* row = At("CoinRow").GetComponent<NewBehaviourScript>();
    ASSERT_NE(row, nullptr);
    GameObject& first = At("CoinRow/SplashCoin");
    EXPECT_EQ(row->_spawnTemplate.get(), &first);
    const float width = first.GetComponent<Renderer>()->bounds().size().x;
    EXPECT_GT(width, 0.0f);
    // The tray shows what the row's camera sees.
    EXPECT_EQ(At("Canvas/CoinTray").GetComponent<RawImage>()->texture(),
              At("CoinRow/TrayCamera").GetComponent<Camera>()->targetTexture());
    // One tap comes as a touch and the other as a mouse click, and each must lay one coin. The
    // last event is at 0.35 s, so advancing 0.5 s plays the whole script.
    InputScript taps;
    taps.TouchBegin(0.1, 0, {640, 100}).TouchEnd(0.2, 0, {640, 100});
    taps.PointerDown(0.3, {200, 300}).PointerUp(0.35, {200, 300});
    input().Run(std::move(taps));
    Advance(0.5);
    // Entry 0 and one coin for each of the two taps make three; the loop checks only the two that
    // were laid.
    ASSERT_EQ(row->_targets.size(), 3u);
    for (std::size_t i = 1; i < row->_targets.size(); ++i) {
        Transform* coin = row->_targets[i].get();
        ASSERT_NE(coin, nullptr);
        // Coins lie edge to edge: with a width of 0.5, coin 2 would be 1.0 to the right of the
        // first. The width is taken from the renderer's bounds, so a resized coin needs no change
        // here.
        EXPECT_NEAR(coin->position().x, first.transform()->position().x + width * static_cast<float>(i), 1e-5f);
        EXPECT_EQ(coin->position().y, first.transform()->position().y);
    }
    // Tapping lays coins without cutting the splash short.
    EXPECT_EQ(engine().activeScene()->buildIndex(), scenes::kSplash);
}

}  // namespace
}  // namespace fh::test
