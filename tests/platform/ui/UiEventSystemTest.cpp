/*
 * Feeds mouse, touch, key and pad input to the InputSystem and steps frames, in which it becomes
 * clicks, slider values, on-screen control values and selection changes. Input is given between
 * frames and takes effect in a following Step, so the tests mostly go in rounds of feed, step,
 * expect. The buttons made by the fixture append their names to one string, which shows both the
 * number and the order of clicks. ElementAt and HandlerAt are asked directly, without a frame, to
 * see what lies under a point. Changes that must happen during a frame go through a helper
 * behaviour's Update.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HeadlessFixture.h"
#include "platform/core/Behaviour.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/OnScreenJoystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiEventSystem.h"

using namespace fh;

namespace {

// Runs an action inside the next frame's Update, as game code would.
struct InFrame final : Behaviour {
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        // The action is moved out and the member cleared before the call, so it runs once and may
        // itself set a new action for a later frame. The explicit null is needed because a
        // moved-from std::function has an unspecified content.
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

// A 1280 x 720 screen over a canvas of the same reference size: canvas units are pixels.
class UiEventSystemTest : public test::HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        canvasObject = Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        // The panel fills the screen from its bottom left corner and is built without an Image.
        // Children placed in it can therefore use screen pixels as their coordinates.
        panel = Element("Panel", canvasObject, {0, 0, 1280, 720}, false);
        inFrame = Create("Caller")->AddComponent<InFrame>();
    }

    // An element whose rectangle is `r` in pixels (corner at the bottom left).
    GameObject* Element(std::string name, GameObject* parent, Rect r, bool graphic = true) {
        GameObject* go = Create(std::move(name), parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // With both anchors and the pivot at the bottom left, nothing stretches: anchoredPosition
        // is the element's corner and sizeDelta its size. The corner counts from the parent's
        // corner, so it equals screen pixels as long as the parent starts at 0, 0.
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_anchoredPosition({r.x, r.y});
        rt->set_sizeDelta({r.width, r.height});
        if (graphic) go->AddComponent<Image>();
        return go;
    }
    Button* AddButton(std::string name, Rect r, GameObject* parent = nullptr) {
        Button* b = Element(std::move(name), parent ? parent : panel, r)->AddComponent<Button>();
        // Each click adds the name and a semicolon, so two clicks on "Ok" read "Ok;Ok;" and a
        // wrong or doubled click shows up in the comparison.
        b->AddListener([this, b] { clicks += b->name() + ";"; });
        return b;
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    UiEventSystem& ui() { return *UiEventSystem::Current(); }

    // Pointer actions for the mouse (id -1) or a finger, fed between frames as the front-end does.
    void Down(int id, Vector2 p) { id < 0 ? input().PointerDown(0, p) : input().TouchBegin(id, p); }
    void MoveTo(int id, Vector2 p) { id < 0 ? input().PointerMove(p) : input().TouchMove(id, p); }
    void Up(int id, Vector2 p) { id < 0 ? input().PointerUp(0, p) : input().TouchEnd(id, p); }

    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    GameObject* panel = nullptr;
    InFrame* inFrame = nullptr;
    std::string clicks;
};

// ---- clicks

struct ClickCase {
    const char* name;
    Vector2 pressAt, releaseAt;
    // Runs inside the frame between the press and the release.
    std::function<void(Button&, GameObject& panel)> between;
    bool clicks;
};

// Covers x from 100 to 300 and y from 100 to 180; kInside is its centre.
constexpr Rect kOk{100, 100, 200, 80};
constexpr Vector2 kInside{200, 140};

// The bool chooses finger or mouse, so the eight click cases run as sixteen tests.
class ClickCases : public UiEventSystemTest, public ::testing::WithParamInterface<std::tuple<ClickCase, bool>> {};

TEST_P(ClickCases, AClickIsAReleaseOverTheButtonThatTookThePressWhileItIsUsable) {
    const auto& [c, finger] = GetParam();
    const int id = finger ? 4 : UiEventSystem::kMouse;
    Button* ok = AddButton("Ok", kOk);
    Step();
    Down(id, c.pressAt);
    Step();
    // The change runs in the first of the next two frames, after the press was handled; the second
    // frame passes before the release arrives. The lambda refers to locals, which is sound because
    // InFrame drops the action once it has run.
    if (c.between) inFrame->action = [&] { c.between(*ok, *panel); };
    Step(2);
    Up(id, c.releaseAt);
    Step();
    EXPECT_EQ(clicks, c.clicks ? "Ok;" : "");
    EXPECT_NE(ok->state(), Button::State::Pressed) << "released";
    // Two more frames without input must not repeat the click.
    Step(2);
    EXPECT_EQ(clicks, c.clicks ? "Ok;" : "") << "one click per release";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickCases,
    ::testing::Combine(
        ::testing::Values(
            ClickCase{"inside", kInside, kInside, nullptr, true},
            // Both corners of the rectangle lie on its edges, which count as inside.
            ClickCase{"onTheEdges", {100, 100}, {300, 180}, nullptr, true},
            ClickCase{"releasedJustOutside", kInside, {300.5f, 140}, nullptr, false},
            ClickCase{"pressedOutside", {99.5f, 140}, kInside, nullptr, false},
            ClickCase{"disabledMeanwhile", kInside, kInside, [](Button& b, GameObject&) { b.set_interactable(false); },
                      false},
            ClickCase{"hiddenMeanwhile", kInside, kInside, [](Button&, GameObject& p) { p.SetActive(false); }, false},
            ClickCase{"groupTurnedOffMeanwhile", kInside, kInside,
                      [](Button&, GameObject& p) { p.AddComponent<CanvasGroup>()->set_interactable(false); }, false},
            ClickCase{"hiddenAndShownAgain", kInside, kInside,
                      [](Button&, GameObject& p) {
                          // Both calls fall within one Update, so the button is visible again by
                          // the end of it and the press survives. In "hiddenMeanwhile" the panel
                          // stays hidden and the click is lost.
                          p.SetActive(false);
                          p.SetActive(true);
                      },
                      true}),
        ::testing::Bool()),
    [](const auto& info) {
        // Gives names such as "insideFinger" and "insideMouse", so the two runs of a case stay
        // distinct.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Finger" : "Mouse");
    });

TEST_F(UiEventSystemTest, TheButtonLooksPressedOnlyWhileItsPointerIsOverItAndTheMouseHighlights) {
    Button* ok = AddButton("Ok", kOk);
    input().PointerMove(kInside);
    Step();
    EXPECT_EQ(ok->state(), Button::State::Highlighted);
    input().PointerDown(0, kInside);
    Step();
    EXPECT_EQ(ok->state(), Button::State::Pressed);
    // The point lies outside the button while the mouse button stays down. The press is kept, not
    // dropped: coming back below shows Pressed again and the release there clicks.
    input().PointerMove({600, 400});
    Step();
    EXPECT_EQ(ok->state(), Button::State::Normal) << "slid off: neither pressed nor hovered";
    input().PointerMove(kInside);
    Step();
    EXPECT_EQ(ok->state(), Button::State::Pressed);
    input().PointerUp(0, kInside);
    Step();
    EXPECT_EQ(clicks, "Ok;");
    // The pointer still rests on the button after the release, so it goes back to Highlighted and
    // not to Normal.
    EXPECT_EQ(ok->state(), Button::State::Highlighted);
}

TEST_F(UiEventSystemTest, APressAndReleaseBetweenTwoFramesIsStillOneClick) {
    AddButton("Ok", kOk);
    input().PointerDown(0, kInside);
    input().PointerUp(0, kInside);
    Step();
    EXPECT_EQ(clicks, "Ok;");
    // The finger also drives the mouse: one click, not two.
    input().TouchBegin(1, kInside);
    input().TouchEnd(1, kInside);
    // Three frames leave time for a second click, coming from the mouse that the finger drives, to
    // show up if there were one.
    Step(3);
    EXPECT_EQ(clicks, "Ok;Ok;");
}

TEST_F(UiEventSystemTest, TheTopmostElementTakesThePointer) {
    // Two overlapping buttons in one canvas: the one drawn later is on top.
    AddButton("Under", {100, 100, 200, 200});
    // The two squares share the area from 200 to 300 on both axes. The point 250, 250 lies in both
    // and goes to "Over"; 150, 150 lies in "Under" alone.
    AddButton("Over", {200, 200, 200, 200});
    // A second canvas drawn above the first covers part of the screen with a plain panel.
    GameObject* top = Create("TopCanvas");
    top->AddComponent<Canvas>()->sortingOrder = 5;
    Element("Cover", top, {0, 600, 1280, 120});
    // Belongs to the first canvas and lies wholly under the cover, which spans y from 600 to 720.
    // It is created after the cover, so creation order alone would put it on top.
    AddButton("Hidden", {0, 620, 100, 80});
    Step();
    for (Vector2 at : {Vector2{250, 250}, Vector2{150, 150}, Vector2{50, 650}}) {
        input().PointerDown(0, at);
        input().PointerUp(0, at);
        Step();
    }
    EXPECT_EQ(clicks, "Over;Under;") << "the cover takes the third press and clicks nothing";
    EXPECT_EQ(ui().ElementAt({50, 650})->name(), "Cover");

    // Sorting order, not creation order, puts a canvas on top.
    top->GetComponent<Canvas>()->sortingOrder = -5;
    // No frame runs after the change of sorting order, so the query has to use the current value.
    // With the cover's canvas now lowest, the button under 50, 650 is reached.
    EXPECT_EQ(ui().HandlerAt({50, 650}), UI::Find("Hidden")->GetComponent<Button>());
}

TEST_F(UiEventSystemTest, GroupsThatBlockNoRaycastsOrFadeOutLetThePointerThrough) {
    Button* under = AddButton("Under", kOk);
    // A full-screen graphic without a handler, drawn after "Under" and so above it. The point 170,
    // 140 lies in both buttons, while kInside misses the small one and meets the overlay itself.
    GameObject* overlay = Element("Overlay", panel, {0, 0, 1280, 720});
    auto* group = overlay->AddComponent<CanvasGroup>();
    Button* onOverlay = AddButton("OnOverlay", {150, 120, 40, 40}, overlay);
    EXPECT_EQ(ui().HandlerAt({170, 140}), onOverlay);
    EXPECT_EQ(ui().ElementAt(kInside)->name(), "Overlay");

    group->set_blocksRaycasts(false);
    EXPECT_EQ(ui().HandlerAt({170, 140}), under) << "the whole group lets the pointer through";
    group->set_blocksRaycasts(true);
    group->set_alpha(0);
    EXPECT_EQ(ui().HandlerAt({170, 140}), under) << "what cannot be seen cannot be touched";

    // Alpha goes back to 1 so that the interactable flag is the one thing left to cause the
    // result.
    group->set_alpha(1);
    group->set_interactable(false);
    Step();
    input().PointerDown(0, {170, 140});
    input().PointerUp(0, {170, 140});
    Step();
    EXPECT_EQ(clicks, "") << "a group that is not interactable still blocks, and its button does not click";
    // The button's own flag was never touched; the state comes from the group above it.
    EXPECT_EQ(onOverlay->state(), Button::State::Disabled);
}

TEST_F(UiEventSystemTest, ASliderFollowsThePointersXWithinItsRect) {
    auto* slider = Element("Volume", panel, {200, 300, 400, 40})->AddComponent<Slider>();
    slider->set_maxValue(10);
    Step();
    input().PointerDown(0, {300, 320});
    Step();
    // The rectangle runs from x 200 to 600, so 300 is a quarter of the way: 100 / 400 * 10 = 2.5.
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    input().PointerMove({700, 500});  // beyond the right end, and off the slider
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // The left edge gives 0. The drag still belongs to the slider although the pointer had left
    // its rectangle.
    input().PointerMove({200, 320});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0);
    input().PointerUp(0, {200, 320});
    Step();
    slider->set_interactable(false);
    // On a usable slider x 500 would give 7.5, so a value still at 0 shows that the press was
    // ignored.
    input().PointerDown(0, {500, 320});
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 0) << "not interactable";
}

// ---- the on-screen kit

TEST_F(UiEventSystemTest, TwoFingersDriveTheStickAndAPedalAtOnceAndEachReleasesItsOwn) {
    // A steering stick 200 units wide at the left (it steers only), a throttle pedal at the right.
    GameObject* stickObject = Element("Stick", panel, {40, 40, 200, 200});
    auto* stick = stickObject->AddComponent<OnScreenJoystick>();
    stick->movementRange = 80;
    // An empty name keeps the stick from writing the vertical axis, which the pedal drives in this
    // test.
    stick->verticalAxis.clear();
    GameObject* knob = Create("Knob", stickObject->transform());
    knob->AddComponent<RectTransform>()->set_sizeDelta({80, 80});  // anchored at the stick's centre
    knob->AddComponent<Image>();
    auto* pedal = Element("Throttle", panel, {1100, 40, 120, 200})->AddComponent<OnScreenButton>();
    pedal->buttonName = "Throttle";
    pedal->axisName = "Vertical";
    pedal->axisValue = 1;
    Step();

    const Vector2 centre{140, 140};
    // 40 units right of the centre with a range of 80 gives the 0.5 expected on the horizontal
    // axis. The centre is the stick's corner at 40 plus half its width of 200.
    input().TouchBegin(1, centre + Vector2{40, 0});
    input().TouchBegin(2, {1160, 140});
    Step();
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Vertical"), 1) << "the pedal's axis";
    // The axis can be read after the first frame, but the named button needs this second one.
    Step();
    EXPECT_TRUE(input().GetButton("Throttle")) << "named buttons read down from the next snapshot";

    input().TouchMove(1, centre + Vector2{0, -300});  // far below the stick: held to a full push
    Step();
    // The pull of 300 is cut to the range of 80, so the value is -80 / 80 = -1 and the knob stops
    // 80 units below the centre.
    EXPECT_NEAR(stick->value().y, -1, 1e-5f);
    EXPECT_NEAR(knob->GetComponent<RectTransform>()->anchoredPosition().y, -80, 1e-3f);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Vertical"), 1) << "a stick without a vertical axis leaves the pedal's alone";

    input().TouchEnd(2, {1160, 140});
    // Two frames again: the named button follows one snapshot after the pedal lets go.
    Step(2);
    EXPECT_FALSE(input().GetButton("Throttle"));
    EXPECT_TRUE(stick->held()) << "the other finger still steers";

    // A third finger on the held stick changes nothing; the first one's release frees it.
    input().TouchBegin(3, centre + Vector2{80, 0});
    Step();
    EXPECT_NEAR(stick->value().y, -1, 1e-5f);
    // The third finger is 80 units to the right and would make x 1 if the stick followed it.
    EXPECT_EQ(stick->value().x, 0);
    // The third finger is still down here, yet the stick is freed and centred: it does not pass to
    // another finger that is waiting on it.
    input().TouchEnd(1, centre);
    Step();
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->value(), Vector2{});
    EXPECT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition(), Vector2{});
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 0);
}

TEST_F(UiEventSystemTest, HidingAHeldControlLetsGoAndUntouchedOnesLeaveTheAxesAlone) {
    auto* pedal = Element("Brake", panel, {1100, 40, 120, 200})->AddComponent<OnScreenButton>();
    pedal->axisName = "Brake";
    auto* idle = Element("Idle", panel, {600, 40, 120, 120})->AddComponent<OnScreenButton>();
    idle->axisName = "Lift";
    Step();
    input().TouchBegin(1, {1160, 140});
    Step();
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Brake"), 1);
    input().SetAxis("Lift", 0.7f);  // a pad's
    inFrame->action = [&] { panel->SetActive(false); };
    // The panel is hidden in this frame's Update, and the same frame has to let go of the pedal
    // and set its axis back to 0.
    Step();
    EXPECT_FALSE(pedal->held());
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Brake"), 0);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Lift"), 0.7f) << "a control nobody touched does not reset its axis";
    panel->SetActive(true);
    input().TouchEnd(1, {1160, 140});
    Step();
    EXPECT_FALSE(pedal->held()) << "the finger that held it before it was hidden does not press it again";
}

// ---- keys and pad

TEST_F(UiEventSystemTest, TabAndThePadsDirectionsMoveTheSelectionAndSubmitPressesIt) {
    // A row of two and one button below the first; a fourth covered by a pop-up.
    Button* a = AddButton("A", {100, 400, 150, 60});
    Button* b = AddButton("B", {400, 400, 150, 60});
    Button* c = AddButton("C", {100, 200, 150, 60});
    AddButton("Covered", {800, 100, 150, 60});
    // Covers x from 700 to 1100 and y from 50 to 250, with the fourth button wholly inside. It is
    // added last and so lies on top.
    Element("PopUpBack", panel, {700, 50, 400, 200});
    Step();

    // Press and release each get a frame of their own, so one call counts as one key press and the
    // next call starts with the key up.
    auto press = [&](KeyCode key) {
        input().PressKey(key);
        Step();
        input().ReleaseKey(key);
        Step();
    };
    auto pad = [&](const char* button) {
        input().PressButton(button);
        Step();
        input().ReleaseButton(button);
        Step();
    };
    press(KeyCode::Tab);
    EXPECT_TRUE(a->selected()) << "the first move shows the selection";
    EXPECT_EQ(a->state(), Button::State::Selected);
    pad("NavigateRight");
    EXPECT_TRUE(b->selected());
    pad("NavigateDown");
    EXPECT_TRUE(c->selected()) << "nothing straight below B: the nearest below, C";
    pad("NavigateDown");
    EXPECT_TRUE(c->selected()) << "nothing further down; the covered button is not offered";
    // The row is A, B, C with the covered button left out, so the step after C is A.
    press(KeyCode::Tab);
    EXPECT_TRUE(a->selected()) << "Tab wraps round in drawing order";
    // Shift is held through both frames of the Tab press and released afterwards; from A the step
    // back wraps round to C.
    input().PressKey(KeyCode::LeftShift);
    press(KeyCode::Tab);
    input().ReleaseKey(KeyCode::LeftShift);
    EXPECT_TRUE(c->selected()) << "Shift+Tab goes back";

    press(KeyCode::Return);
    pad("Submit");
    // One click from Return and one from the pad's Submit: both press the selected button.
    EXPECT_EQ(clicks, "C;C;");
    c->set_interactable(false);
    // This submit goes into moving the selection from the unusable C to A, so no click is added.
    pad("Submit");
    EXPECT_EQ(clicks, "C;C;") << "a selection that became unusable is not pressed";
    EXPECT_TRUE(a->selected()) << "submit with nothing usable selected selects the first";
    press(KeyCode::UpArrow);
    EXPECT_TRUE(a->selected()) << "the arrow keys steer, they do not navigate";
}

}  // namespace
