/*
 * Drives the controls screen through hand-made SDL events, from opening it with F1 to binding a
 * control and closing it again. An entry is pressed by mouse or Submit, the screen then waits, and
 * the next key or pad press becomes the binding, which is written to disk at once. The tests look
 * at both sides of that: what the screen shows, and what the game can still read from Input while
 * the screen is open and just after it closes. Events reach the input as they are sent, but
 * Input's state is read after a Frame.
 */
#include "SdlInputFixture.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "render/input/ControlsScreen.h"

namespace fh::test {
namespace {

size_t Action(std::string_view id) { return *ActionIndex(id); }

class ControlsScreenTest : public SdlInputFixture {
protected:
    // Looked up through sdl on each call, because StartInput replaces that object.
    ControlsScreen& screen() { return *sdl->controlsScreen(); }
    // F1 also closes the screen, so call this only while it is closed. The assertion ends this
    // helper, not the test that called it.
    void Open() {
        Tap(SDLK_F1);
        Frame();
        ASSERT_TRUE(screen().isOpen());
    }
    // Clicks an action's entry with the mouse, where the screen shows it.
    void ClickEntry(std::string_view action) {
        // Layout rectangles count y from the bottom and SDL's mouse from the top, hence the flip:
        // in a window 720 high, a centre at y 200 is clicked at 520. Window and drawable are taken
        // to be the same size here.
        const Rect r = *UiLayout::ScreenRect(*screen().entry(Action(action))->gameObject());
        const int x = static_cast<int>(r.center().x);
        const int y = Screen::height() - static_cast<int>(r.center().y);
        // Press and release get a frame each, so the button sees them one after the other.
        Send(MouseButton(SDL_BUTTON_LEFT, true, x, y));
        Frame();
        Send(MouseButton(SDL_BUTTON_LEFT, false, x, y));
        Frame();
        ASSERT_EQ(screen().waitingFor(), Action(action));
    }
};

TEST_F(ControlsScreenTest, F1OpensItInEverySceneOverTheGameAndTheGameGetsNoKeys) {
    GameObject* gameUi = Create("Game UI");
    gameUi->AddComponent<Canvas>();
    auto* play = Create("Play", gameUi->transform())->AddComponent<Button>();
    // Gives the game a selection that the screen has to take over and later hand back.
    play->Select();
    Key(SDLK_w, true);
    Frame();
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    Open();
    EXPECT_EQ(Canvas::allCanvases().back()->gameObject(), screen().gameObject()) << "drawn over the game's canvases";
    // Every entry on the screen, none over another (on a wide window too).
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{2560, 1080}}) {
        // No frame runs between the resize and the reading, so ScreenRect has to answer for the
        // new size directly.
        Screen::SetSize(width, height);
        std::vector<Rect> entries;
        for (size_t i = 0; i < ControlActions().size(); ++i)
            entries.push_back(*UiLayout::ScreenRect(*screen().entry(i)->gameObject()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const Rect& r = entries[i];
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height)
                << ControlActions()[i].id;
            // Looking only at earlier entries compares each pair once.
            for (size_t j = 0; j < i; ++j) {
                const Rect& o = entries[j];
                // Two rectangles are apart when one lies wholly beside, above or below the other.
                // Edges that just touch pass.
                const bool apart =
                    r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height || o.y >= r.y + r.height;
                EXPECT_TRUE(apart) << ControlActions()[i].id << " over " << ControlActions()[j].id;
            }
        }
    }
    // W's key-up is sent only further down, so the key is still physically held here.
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "what was held is let go";
    EXPECT_TRUE(screen().entry(0)->selected());
    EXPECT_FALSE(play->selected());
    Tap(SDLK_TAB);
    Frame();
    EXPECT_TRUE(screen().entry(1)->selected()) << "Tab goes on to the next entry";
    // These events all come before one frame, so Shift has to count for the Tab although it is
    // already up when the frame runs.
    Key(SDLK_LSHIFT, true);
    Tap(SDLK_TAB);
    Key(SDLK_LSHIFT, false);
    Frame();
    EXPECT_TRUE(screen().entry(0)->selected()) << "and Shift+Tab back";
    Key(SDLK_w, false);
    Tap(SDLK_s);
    Key(SDLK_RETURN, true);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    // The same Return is hidden as a key two lines up and still arrives as a menu button.
    EXPECT_TRUE(Input::GetButtonDown("Submit")) << "the screen's own navigation gets the menu buttons";
    // The 0 is the index of the first entry, not a sign for "no wait".
    EXPECT_EQ(screen().waitingFor(), 0u) << "Submit pressed the selected entry";
    Key(SDLK_RETURN, false);
    Tap(SDLK_ESCAPE);
    Frame();
    EXPECT_TRUE(screen().isOpen()) << "the first Escape ends the wait";
    EXPECT_FALSE(screen().waitingFor());
    // Held instead of tapped, so the key is still down in the frame in which the screen closes and
    // could leak into the game.
    Key(SDLK_ESCAPE, true);
    Frame();
    EXPECT_FALSE(screen().isOpen());
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "the Escape that closed it is not the game's";
    EXPECT_FALSE(Input::GetButton("Cancel"));
    EXPECT_TRUE(play->selected()) << "the game's selection is given back";
    Key(SDLK_ESCAPE, false);
    // The screen's objects have to outlive the scene that was current when they were first shown.
    engine().CreateEmptyScene("Other");
    Open();  // still there after a scene change
    Tap(SDLK_F1);
    Frame();
    EXPECT_FALSE(screen().isOpen());
}

TEST_F(ControlsScreenTest, AnEntryWaitsForTheNextPressBindsItSavesAndShowsConflictsOnBothSides) {
    Open();
    ClickEntry("Handbrake");
    Tap(SDLK_SPACE);
    Frame();
    EXPECT_FALSE(screen().waitingFor());
    EXPECT_EQ(sdl->bindings().binding(Action("Handbrake")).keys, std::vector{KeyCode::Space});
    // A separate object reads the folder, so the check sees the file and not the live bindings.
    ControlBindings onDisk(dataDir());
    onDisk.Load(engine().log());
    EXPECT_EQ(onDisk.binding(Action("Handbrake")).keys, std::vector{KeyCode::Space}) << "saved at once";
    EXPECT_EQ(screen().conflictText(Action("Handbrake"))->text(), "conflicts with Brake");
    EXPECT_EQ(screen().conflictText(Action("Brake"))->text(), "conflicts with Handbrake");
    EXPECT_EQ(screen().conflictText(Action("Brake"))->color(), ControlsScreen::kWarningColor);
    EXPECT_EQ(screen().conflictText(Action("LiftUp"))->text(), "") << "flying never meets driving";
    // The key press replaced the action's keys, the default LeftControl included, and left its pad
    // binding alone.
    EXPECT_EQ(screen().bindingText(Action("Handbrake"))->text(), "Space   pad x");

    ClickEntry("Brake");
    // During a wait Escape isn't taken as the new key.
    Tap(SDLK_ESCAPE);  // keeps the old binding, and the screen stays
    Frame();
    EXPECT_TRUE(screen().isOpen());
    EXPECT_FALSE(screen().waitingFor());
    EXPECT_EQ(sdl->bindings().binding(Action("Brake")).keys, std::vector{KeyCode::Space});

    // A new engine on the same data folder starts with what was chosen.
    sdl.reset();
    // The input was built on the old engine, so it is dropped before Restart and made again after
    // it.
    Restart();
    StartInput();
    EXPECT_EQ(sdl->bindings().binding(Action("Handbrake")).keys, std::vector{KeyCode::Space});
}

TEST_F(ControlsScreenTest, APadPressBindsThePadAndTheControlJustBoundDoesNotActUntilLetGo) {
    VirtualPad pad;
    // The pad's arrival is itself an SDL event, and the input knows of no pad until that is
    // pumped.
    VirtualPad::Pump(*sdl);
    Open();
    ClickEntry("Submit");
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    VirtualPad::Pump(*sdl);
    Frame();
    EXPECT_EQ(sdl->bindings().binding(Action("Submit")).pad, std::vector{PadControl::Button(SDL_CONTROLLER_BUTTON_X)});
    EXPECT_FALSE(Input::GetButton("Submit")) << "the press that bound it is no Submit, or it would start a new wait";
    // Menu actions apply together with driving, so X on Submit collides with Handbrake's default.
    EXPECT_EQ(screen().conflictText(Action("Handbrake"))->text(), "conflicts with Submit");
    // Letting go and pressing again is what makes X count as Submit.
    pad.Button(SDL_CONTROLLER_BUTTON_X, false);
    VirtualPad::Pump(*sdl);
    Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_X, true);
    VirtualPad::Pump(*sdl);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));

    ClickEntry("SteerLeft");
    // Already outside the 0.25 dead zone, so it would steer a little, but binding asks for a
    // clearer push.
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, -0.3f);  // not yet a press
    VirtualPad::Pump(*sdl);
    EXPECT_TRUE(screen().waitingFor());
    pad.Stick(SDL_CONTROLLER_AXIS_RIGHTX, -0.9f);
    VirtualPad::Pump(*sdl);
    // Read without a Frame in between: the binding is made while the event is handled. It keeps
    // the direction of the push, -1.
    EXPECT_EQ(sdl->bindings().binding(Action("SteerLeft")).pad,
              std::vector{PadControl::Axis(SDL_CONTROLLER_AXIS_RIGHTX, -1)});

    pad.Button(SDL_CONTROLLER_BUTTON_B, true);  // Cancel closes it
    VirtualPad::Pump(*sdl);
    Frame();
    EXPECT_FALSE(screen().isOpen());
    EXPECT_FALSE(Input::GetButton("Cancel"));
    // The stick has stayed at -0.9 since it was bound. Past the dead zone that is 0.65 of 0.75,
    // about 0.867, negative for left.
    EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), -(0.9f - 0.25f) / 0.75f, 1e-3f)
        << "closed, the stick steers with its new binding";
}

}  // namespace
}  // namespace fh::test
