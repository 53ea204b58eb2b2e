/*
 * Feeds mouse and touch events into the input system, steps the engine one frame at a time, and
 * checks which press and drag callbacks reached a listener on a plane below the camera. Listeners
 * append to one shared log, so a test reads order from the list and totals from Count(). Input is
 * queued before a Step(), and its effect is read after it. The second fixture puts a canvas over
 * the same scene to show when the UI takes a press and when it lets it through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/graphics/Camera.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Screen.h"
#include "platform/physics/PointerEvents.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace fh::test {
namespace {

// Writes its pointer callbacks and frame hooks into a shared list; an optional
// action runs inside the press callback.
struct PointerListener final : Component {
    // Not owned. The hooks use it without a check, so it must be set before the first frame runs;
    // Listen() does this straight after adding the component.
    std::vector<std::string>* log = nullptr;
    std::string label;
    std::function<void()> onPress;
    void FixedUpdate() override { log->push_back(label + ".Fixed"); }
    void Update() override { log->push_back(label + ".Update"); }
    void OnPointerDown() override {
        log->push_back(label + ".Down");
        // Runs after the entry is logged, so a press whose action throws still counts as delivered
        // in the log.
        if (onPress) onPress();
    }
    void OnDrag() override { log->push_back(label + ".Drag"); }
};

constexpr Vector2 kCentre{640, 360};  // the middle of the camera's 1280 x 720 pixels
constexpr Vector2 kCorner{0, 0};      // sees the floor well outside the plane

// A camera 10 m above an 8 x 8 m plane, looking straight down at it.
class PointerEventsTest : public PhysicsTest {
protected:
    // The last Step() gives the listener its first frame, and the clear then drops that frame's
    // hook entries, so each test starts with an empty log.
    void SetUp() override {
        PhysicsTest::SetUp();
        GameObject* eye = At("Eye", {0, 10, 0});
        // A pitch of 90 degrees turns the forward axis straight down, which puts the plane's
        // centre under the middle pixel.
        eye->transform()->set_eulerAngles({90, 0, 0});
        camera = eye->AddComponent<Camera>();
        plane = Wall("MapPlane", {0, 0, 0}, {8, 1, 8});
        listener = Listen(plane, "Plane");
        Step();
        log.clear();
    }

    // May be called more than once for the same object; the label then tells the listeners apart
    // in the shared log.
    PointerListener* Listen(GameObject* go, std::string label) {
        auto* l = go->AddComponent<PointerListener>();
        l->log = &log;
        l->label = std::move(label);
        return l;
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    // Compares whole entries, so "Plane.Down" does not count "Second.Down" or "Off.Down".
    int Count(const std::string& what) const { return static_cast<int>(std::count(log.begin(), log.end(), what)); }

    Camera* camera = nullptr;
    GameObject* plane = nullptr;
    PointerListener* listener = nullptr;
    std::vector<std::string> log;
};

TEST_F(PointerEventsTest, PressOnTheColliderComesAfterPhysicsAndBeforeUpdateThenDragsWhileHeld) {
    ASSERT_LT((camera->transform()->forward() - Vector3::down()).magnitude(), 1e-4f);
    input().PointerDown(0, kCentre);
    // The frame is as long as one physics step, so exactly one Fixed entry stands before the
    // press.
    engine().Step(0.02);  // one physics step
    EXPECT_EQ(log, (std::vector<std::string>{"Plane.Fixed", "Plane.Down", "Plane.Update"}));
    EXPECT_EQ(PointerEvents::Current()->pressed(), plane);

    log.clear();
    // Three frames while held give two drags: one for the 30 pixel move, none for the repeated
    // position, one for the jump to the corner.
    input().PointerMove(kCentre + Vector2{30, 0});
    Step();
    input().PointerMove(kCentre + Vector2{30, 0});  // held still
    Step();
    input().PointerMove(kCorner);  // off the plane, still the same drag
    Step();
    EXPECT_EQ(Count("Plane.Drag"), 2);
    EXPECT_EQ(Count("Plane.Down"), 0);

    // The release happens away from the plane and must still end the press; the move back over the
    // plane afterwards adds no drag.
    input().PointerUp(0, kCorner);
    Step();
    input().PointerMove(kCentre);
    Step();
    EXPECT_EQ(Count("Plane.Drag"), 2) << "released: no more drags";
    EXPECT_EQ(PointerEvents::Current()->pressed(), nullptr);
}

TEST_F(PointerEventsTest, TheFirstFingerPressesAndDragsLikeTheMouse) {
    // The finger's id is 3, so being first depends on which finger touches first and not on an id
    // of 0.
    input().TouchBegin(3, kCentre);
    Step();
    input().TouchMove(3, kCentre + Vector2{0, 40});
    Step();
    // The finger lifts where it last moved to, so the release adds no second drag.
    input().TouchEnd(3, kCentre + Vector2{0, 40});
    Step(2);
    EXPECT_EQ(Count("Plane.Down"), 1);
    EXPECT_EQ(Count("Plane.Drag"), 1);
}

TEST_F(PointerEventsTest, MissesUndrawnLayersAndDisabledComponentsHearNothing) {
    PointerListener* off = Listen(plane, "Off");
    off->set_enabled(false);
    // The press starts beside the plane and then moves onto it. Sliding onto an object must not
    // turn into a press or a drag of it.
    input().PointerDown(0, kCorner);
    Step();
    input().PointerMove(kCentre);
    Step();
    input().PointerUp(0, kCentre);
    Step();
    EXPECT_EQ(Count("Plane.Down") + Count("Plane.Drag"), 0) << "pressed beside the plane";

    plane->set_layer(9);
    // Clears bit 9 alone, so every other layer is still drawn and the plane's new layer is the one
    // reason for the miss.
    camera->set_cullingMask(~(1u << 9));
    input().PointerDown(0, kCentre);
    Step();
    input().PointerUp(0, kCentre);
    Step();
    EXPECT_EQ(Count("Plane.Down"), 0) << "the camera does not draw the plane's layer";

    // The plane stays on layer 9; the same press now lands, which shows that the mask caused the
    // miss above.
    camera->set_cullingMask(~0u);
    input().PointerDown(0, kCentre);
    Step();
    EXPECT_EQ(Count("Plane.Down"), 1);
    EXPECT_EQ(Count("Off.Down"), 0) << "a disabled component is not called";
}

TEST_F(PointerEventsTest, APressCallbackMayFailOrDestroyItsObjectInsideTheFrame) {
    listener->onPress = [] { throw std::runtime_error("map not ready"); };
    PointerListener* second = Listen(plane, "Second");
    // Destroys the object while its own press is being delivered, so the pointer must let go of it
    // before the next move.
    second->onPress = [this] { Object::Destroy(plane); };
    Step();  // the new listener starts
    input().PointerDown(0, kCentre);
    Step();
    EXPECT_EQ(Count("Second.Down"), 1) << "one failing listener does not stop the next";
    EXPECT_TRUE(LoggedError("Exception in OnPointerDown of \"MapPlane\": map not ready"));
    input().PointerMove(kCentre + Vector2{50, 50});
    Step();
    EXPECT_EQ(Count("Plane.Drag") + Count("Second.Drag"), 0) << "the pressed object is gone";
    EXPECT_EQ(PointerEvents::Current()->pressed(), nullptr);
}

// A screen of the camera's own 1280 x 720 pixels with a canvas of the same size
// over it, so screen, camera and canvas agree on every pixel.
class PointerOverUiTest : public PointerEventsTest {
protected:
    // The base set-up comes first because it makes the camera and plane. Elements go under one
    // child with a CanvasGroup, so a single switch decides whether they all block the pointer.
    void SetUp() override {
        PointerEventsTest::SetUp();
        Screen::SetSize(1280, 720);
        GameObject* root = Create("Canvas");
        root->AddComponent<Canvas>()->referenceResolution = {1280, 720};
        ui = Create("Layer", root->transform());
        group = ui->AddComponent<CanvasGroup>();
    }

    // With anchors and pivot at zero, the rect's x and y place the corner nearest the canvas
    // origin and the size delta is the full size. {580, 320, 120, 80} covers x 580 to 700 and y
    // 320 to 400, around kCentre.
    GameObject* Element(const char* name, Rect r) {
        GameObject* go = Create(name, ui->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->set_anchorMin({0, 0});
        rt->set_anchorMax({0, 0});
        rt->set_pivot({0, 0});
        rt->set_anchoredPosition({r.x, r.y});
        rt->set_sizeDelta({r.width, r.height});
        return go;
    }
    // Press and release get a frame each, so the press is handled before the release arrives.
    void Tap(Vector2 at) {
        input().PointerDown(0, at);
        Step();
        input().PointerUp(0, at);
        Step();
    }

    GameObject* ui = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(PointerOverUiTest, APressOnAButtonOverTheMapNeverReachesItAndADragPausesOverTheUi) {
    GameObject* buttonObject = Element("MapButton", {580, 320, 120, 80});
    buttonObject->AddComponent<Image>();
    int clicks = 0;
    buttonObject->AddComponent<Button>()->AddListener([&] { ++clicks; });
    Step();
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Count("Plane.Down"), 0) << "the tap was the button's";

    // x is 840, well past the button's edge at 700, but still over the plane.
    const Vector2 beside = kCentre + Vector2{200, 0};
    input().PointerDown(0, beside);
    Step();
    EXPECT_EQ(Count("Plane.Down"), 1);
    input().PointerMove(kCentre);  // over the button
    Step();
    EXPECT_EQ(Count("Plane.Drag"), 0);
    // y is 510, above the button's edge at 400, so the drag that paused over the button goes on
    // without a new press.
    input().PointerMove(kCentre + Vector2{0, 150});
    Step();
    EXPECT_EQ(Count("Plane.Drag"), 1);
    input().PointerUp(0, kCentre);
    Step();
    EXPECT_EQ(clicks, 1) << "a press that began on the world does not click the button";

    // The finger touches the point where the tap clicked the button before; now the plane gets it,
    // its second press.
    group->set_blocksRaycasts(false);
    input().TouchBegin(2, kCentre);
    Step();
    EXPECT_EQ(Count("Plane.Down"), 2) << "a group that blocks no raycasts lets the finger through";
}

TEST_F(PointerOverUiTest, ACameraDrawingIntoATextureIsPointedThroughThePictureOfIt) {
    camera->set_targetTexture("mapView", 400, 400);
    group->set_blocksRaycasts(false);  // the picture lets the pointer through to the map
    // The picture covers 100 to 500 on both axes at one unit per texture pixel, so screen point
    // (300, 300) is texture point (200, 200), the middle of the camera's view.
    Element("Picture", {100, 100, 400, 400})->AddComponent<RawImage>()->set_texture("mapView");
    Step();
    // x 640 lies outside the picture, which ends at 500, so there is no way through to the camera
    // here.
    Tap(kCentre);
    EXPECT_EQ(Count("Plane.Down"), 0) << "the camera is not on the screen itself";
    // The picture's centre looks straight down at the plane; its corner past the plane's edge.
    Tap({300, 300});
    EXPECT_EQ(Count("Plane.Down"), 1);
    Tap({101, 101});
    EXPECT_EQ(Count("Plane.Down"), 1);
}

}  // namespace
}  // namespace fh::test
