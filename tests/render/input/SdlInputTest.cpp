/*
 * Feeds SDL events to the front-end input and checks what the game then reads from Input: keys,
 * mouse, fingers, wheel and game pads. Events are gathered as they arrive and become visible with
 * the next Frame, so what happens between two frames must neither get lost nor last too long.
 * Bindings and the current contexts decide which axis or button a control moves. Key and mouse
 * events are made by hand, while pad events come from SDL through a virtual pad and need a Pump
 * after each change.
 */
#include "SdlInputFixture.h"

#include "platform/core/Screen.h"

namespace fh::test {
namespace {

using SdlInputTest = SdlInputFixture;

// For ids known to ActionIndex only, as the result is dereferenced unchecked.
size_t Action(std::string_view id) { return *ActionIndex(id); }

TEST_F(SdlInputTest, KeysArriveByMeaningOrPlaceAndATapBetweenFramesIsSeen) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        KeyCode expected;
    };
    // The sym decides where it names a key the game has, and the scancode steps in where it
    // doesn't. In the last row the sym matches no key, so the place of the 0 key gives Alpha0.
    const Case cases[] = {
        {SDLK_w, SDL_SCANCODE_W, KeyCode::W},
        {SDLK_z, SDL_SCANCODE_Y, KeyCode::Z},  // a German layout's Z is Z
        {0x0446, SDL_SCANCODE_W, KeyCode::W},  // a Cyrillic letter: by its place
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KeyCode::Return},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
        {SDLK_F12, SDL_SCANCODE_F12, KeyCode::F12},
        {0x40000000 | 0x1234, SDL_SCANCODE_0, KeyCode::Alpha0},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Send(KeyEvent(c.sym, true, c.scancode)));
        // Down and up both come before the frame, which therefore reports pressed, held and
        // released together. The next frame must report the key as up.
        Send(KeyEvent(c.sym, false, c.scancode));
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(c.expected)) << KeyName(c.expected);
        EXPECT_TRUE(Input::GetKey(c.expected)) << "held for the frame it was tapped in";
        EXPECT_TRUE(Input::GetKeyUp(c.expected)) << KeyName(c.expected);
        Frame();
        EXPECT_FALSE(Input::GetKey(c.expected)) << KeyName(c.expected);
    }
    EXPECT_FALSE(Send(KeyEvent(SDLK_PRINTSCREEN, true, SDL_SCANCODE_PRINTSCREEN))) << "a key the game has no name for";
}

TEST_F(SdlInputTest, LosingFocusLetsGoOfEverythingAndRepeatsPressNothingAgain) {
    // One input of each kind is held, because losing focus has to end them all.
    Key(SDLK_w, true);
    Send(MouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    Send(Finger(SDL_FINGERDOWN, 99, 0.5f, 0.5f));
    Frame();
    ASSERT_TRUE(Input::GetKey(KeyCode::W));
    // Handle returns false here although it acts on the event.
    EXPECT_FALSE(Send(Window(SDL_WINDOWEVENT_FOCUS_LOST)));
    // With the repeat flag set the event is accepted but presses nothing, or W would be held again
    // without focus.
    EXPECT_TRUE(Send(KeyEvent(SDLK_w, true, SDL_SCANCODE_W, true)));
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A cancelled touch stays listed for one frame, so the game can see how it ended.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "a repeat is not a press";
}

TEST_F(SdlInputTest, ThePointerIsInDrawablePixelsFromTheBottomLeft) {
    struct Case {
        int windowWidth, windowHeight;  // 0: SDL never said
        int x, y;
        Vector2 expected;
    };
    // With the drawable at 1280 by 720, window point (100, 20) in a 640 by 360 window doubles to
    // (200, 40) and flips to (200, 680). With no window size known, coordinates count as pixels:
    // 720 - 20 gives 700.
    const Case cases[] = {
        {0, 0, 100, 20, {100, 700}},       {1280, 720, 0, 720, {0, 0}},
        {1280, 720, 1280, 0, {1280, 720}}, {640, 360, 100, 20, {200, 680}},  // HiDPI: two pixels per window coordinate
        {640, 360, 640, 360, {1280, 0}},
    };
    for (const Case& c : cases) {
        // The input keeps the last size it was told, so the row without one has to come first.
        if (c.windowWidth) Send(Window(SDL_WINDOWEVENT_SIZE_CHANGED, c.windowWidth, c.windowHeight));
        Send(MouseMove(c.x, c.y));
        Frame();
        EXPECT_EQ(input().pointerPosition(), c.expected) << c.x << "," << c.y << " in " << c.windowWidth;
    }
}

TEST_F(SdlInputTest, MouseButtonsAreTheMouseKeysAndTheTouchStandInIsLeftToTheFingers) {
    // SDL numbers the middle button 2 and the right one 3, while the game has right as 1 and
    // middle as 2.
    const std::pair<Uint8, int> buttons[] = {{SDL_BUTTON_LEFT, 0}, {SDL_BUTTON_RIGHT, 1}, {SDL_BUTTON_MIDDLE, 2}};
    for (auto [sdlButton, button] : buttons) {
        Send(MouseButton(sdlButton, true, 30, 700));
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonDown(button)) << button;
        EXPECT_EQ(input().pointerPosition(), (Vector2{30, 20}));
        Send(MouseButton(sdlButton, false, 30, 700));
        Frame();
        EXPECT_TRUE(Input::GetMouseButtonUp(button)) << button;
    }
    // SDL marks mouse events it makes from touches with this id. The finger arrives as its own
    // event too, so a mouse press here would count it twice.
    EXPECT_TRUE(Send(MouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID)));
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlInputTest, FingersAreInDrawablePixelsWithSmallIds) {
    Screen::SetSize(800, 400);
    // SDL gives finger positions as fractions from the top left: a quarter of 800 by 400 is (200,
    // 100), or (200, 300) from the bottom. Its finger ids may be huge or negative, and the game
    // gets small ones counted from 0.
    Send(Finger(SDL_FINGERDOWN, 123456789, 0.25f, 0.25f));
    Send(Finger(SDL_FINGERDOWN, -5, 1.0f, 1.0f));
    Send(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // the mouse's own stand-in
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{200, 300}));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{800, 0}));
    Send(Finger(SDL_FINGERMOTION, 123456789, 0.5f, 0.0f));
    Send(Finger(SDL_FINGERUP, -5, 1.0f, 1.0f));
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{400, 400}));
    // A lifted finger keeps its place in the list for the frame in which it ends.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
    // A new finger right after does not take the id of the one still ending.
    Send(Finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
    EXPECT_TRUE(LogLines().empty()) << LogLines().front();
}

TEST_F(SdlInputTest, TheWheelTurnsTheMapZoomANotchAFrameOnlyWhileTheMapIsOpen) {
    Frame();
    // These notches must be dropped, not saved up: had they been kept, the map would zoom by 5 in
    // all below, not 2.5.
    Send(Wheel(2.5f));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f) << "driving: no map to zoom";
    contexts = kMap;
    Frame();
    Send(Wheel(2.5f));
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Frame();
        seen.push_back(Input::GetAxis("Mouse ScrollWheel"));
    }
    // At most one notch goes out per frame and the rest waits: 2.5 becomes 1, 1, 0.5, then
    // nothing.
    EXPECT_EQ(seen, (std::vector<float>{1, 1, 0.5f, 0}));
    Send(Wheel(-1));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), -1.0f) << "towards the player zooms out";
}

TEST_F(SdlInputTest, ARemappedKeyMovesTheAxisOnlyWhereItsActionApplies) {
    // SetKeys replaces the whole list, so the default W goes away with it.
    sdl->bindings().SetKeys(Action("Throttle"), {KeyCode::I});
    Key(SDLK_i, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    Key(SDLK_i, false);
    Key(SDLK_w, true);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f) << "W no longer drives";
    EXPECT_TRUE(Input::GetKey(KeyCode::W)) << "but is still the key W";
    // No key event is sent here. W is still held, and the change of context alone makes it move
    // the axis.
    contexts = kFlying;
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "flying, W still pitches forward";
    sdl->bindings().SetKeys(Action("Handbrake"), {KeyCode::H});
    contexts = kDriving;
    Key(SDLK_h, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Handbrake"));
}

// ---- game pads ------------------------------------------------------------------

TEST_F(SdlInputTest, PadsComeAndGoAndSeveralDriveAtOnce) {
    // On the heap so that it can be destroyed, and so unplugged, in the middle of the test.
    auto first = std::make_unique<VirtualPad>();
    VirtualPad second;
    ASSERT_TRUE(first->attached() && second.attached());
    VirtualPad::Pump(*sdl);
    EXPECT_EQ(sdl->padCount(), 2u);
    first->Stick(SDL_CONTROLLER_AXIS_LEFTX, -1);
    first->Button(SDL_CONTROLLER_BUTTON_A, true);
    // Full travel is -32768 + 65535 = 32767, the top of the raw range, so the axis can be compared
    // with exactly 1.
    second.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    second.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    VirtualPad::Pump(*sdl);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(Input::GetAxisRaw("Brake"), 1.0f);
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
    // Nobody sends a button-up or centres the stick, so removing the pad has to release both.
    first.reset();  // unplugged while held
    VirtualPad::Pump(*sdl);
    Frame();
    EXPECT_EQ(sdl->padCount(), 1u);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f) << "the other pad still drives";
    // The second pad's trigger and shoulder haven't moved since the start. Only their meaning
    // changes with the context.
    contexts = kFlying;
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Lift"), 1.0f) << "flying, the trigger lifts";
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Roll"), 1.0f) << "and the shoulder rolls";
}

TEST_F(SdlInputTest, SticksRestInsideTheDeadZoneAndReachFullTravelOutsideIt) {
    VirtualPad pad;
    VirtualPad::Pump(*sdl);
    struct Case {
        float stick;     // of full travel
        float expected;  // "Horizontal"
    };
    // Travel beyond the dead zone of 0.25 is stretched back to the full range: 0.625 gives 0.375 /
    // 0.75 = 0.5, and 0.325 gives 0.075 / 0.75 = 0.1. A raw 8191 is just under a quarter and still
    // rests.
    const Case cases[] = {
        {0.2f, 0}, {8191.0f / 32767, 0},   {-8191.0f / 32767, 0}, {0.625f, 0.5f}, {1, 1},
        {-1, -1},  {0.25f + 0.075f, 0.1f},
    };
    for (const Case& c : cases) {
        pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, c.stick);
        VirtualPad::Pump(*sdl);
        Frame();
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.expected, 1e-3f) << c.stick;
    }
}

TEST_F(SdlInputTest, APadAtRestLeavesAnOnScreenStickAlone) {
    VirtualPad pad;
    VirtualPad::Pump(*sdl);
    pad.Stick(SDL_CONTROLLER_AXIS_LEFTX, 0.1f);  // drifting inside the dead zone
    VirtualPad::Pump(*sdl);
    // Stands for a stick drawn on the screen, which writes the same axis as the pad.
    input().SetAxis("Horizontal", 0.7f);
    // Several frames, since a resting pad that wrote its zero even once would wipe out the 0.7.
    Frame(3);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.7f);
}

TEST_F(SdlInputTest, APadButtonTappedBetweenFramesStillBrakesForAFrame) {
    VirtualPad pad;
    VirtualPad::Pump(*sdl);
    Frame();
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    // Pumped between press and release, because a virtual button takes effect only then. Without
    // this the two would cancel out and no event would be made.
    VirtualPad::Pump(*sdl);
    pad.Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    VirtualPad::Pump(*sdl);
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Brake"), 1.0f);
    // The tap is used up by one frame and mustn't leave the brake on.
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Brake"), 0.0f);
}

}  // namespace
}  // namespace fh::test
