/*
 * Runs the map screen inside a loaded level and checks what opening and closing the big map does
 * to the game, the cameras and the input. BuildMap makes the objects by hand and wires them to the
 * game controller; the tests then open the map from inside a frame and read the results after it.
 * Opening stops game time, so the zoom limits and the drag have to work while the time scale is 0.
 * Tests that need a vehicle run the start sequence before touching the map, since the mini map and
 * the freezing of the truck act on the current vehicle.
 */
#include <string>
#include <vector>

#include "InFrame.h"
#include "level/LevelFixture.h"
#include "navigation/GameUI.h"
#include "navigation/LookAt.h"
#include "navigation/MoveMap.h"
#include "platform/core/Prefab.h"
#include "platform/core/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/CanvasGroup.h"

namespace fh::test {
namespace {

constexpr float kPlaneY = -20;
constexpr Vector2 kScreenCentre{960, 540};

// The level of the level fixture with a map screen in it: two map cameras over
// a map plane that carries the drag (its collider receives the pointer), two
// screen layers to fade, and the screen as the game controller's map interface.
class MapScreenTest : public LevelFixture {
protected:
    void LoadWithMap() {
        LoadMenu(0);
        // BuildMap is handed to LoadLevel, so the map screen is made as part of loading the level.
        LoadLevel({{0, 0, 0}}, -1, [this] { BuildMap(); });
    }

    void BuildMap() {
        ui = Spawn("MapScreen")->AddComponent<GameUI>();
        miniPanel = Spawn("MiniMapPanel");
        bigPanel = Spawn("BigMapPanel");
        bigPanel->SetActive(false);
        ui->panels = {miniPanel, bigPanel};
        // The icon's child is there for the outline checks: the screen shows an outline while the
        // big map is open and hides it on closing.
        ui->mapUI.playerIcon = Prefab("PlayerIcon", [](GameObject& root) { GameObject::Create("Outline", root.transform()); });
        mini = Spawn("MiniMapCamera")->AddComponent<Camera>();
        mini->set_orthographic(true);
        GameObject* rig = Spawn("BigMapRig");
        rig->transform()->set_position({0, 200, 0});
        // The camera hangs below a raised rig, so its local position starts at zero. The drag's
        // ranges are local, and the tests read localPosition for the same reason.
        GameObject* lens = GameObject::Create("BigMapCamera", rig->transform());
        // A pitch of 90 degrees makes the camera look straight down on the plane.
        lens->transform()->set_eulerAngles({90, 0, 0});
        big = lens->AddComponent<Camera>();
        big->set_orthographic(true);
        big->set_orthographicSize(-400);
        big->set_depth(10);  // drawn over the game cameras: the pointer hits its plane
        plane = Spawn("MapPlane");
        plane->transform()->set_position({0, kPlaneY, 0});
        // The collider is wide enough to lie under the pointer wherever the tests drag it.
        plane->AddComponent<BoxCollider>()->set_size({4000, 1, 4000});
        drag = plane->AddComponent<MoveMap>();
        drag->bigMapView = big;
        drag->horizontalRange = {-25, 25};
        // The starting position 0 is the upper end of this range, so the camera can move back by
        // 15 but not forward.
        drag->verticalRange = {-15, 0};
        // The drag starts disabled, as with a closed map; opening the map is what enables it.
        drag->set_enabled(false);
        // This replaces the whole struct, so the icon set above has to be passed through or it
        // would be lost.
        ui->mapUI = {ui->mapUI.playerIcon, mini, big, plane->transform()};
        ui->miniMapCamHeight = 100;
        for (const char* name : {"HudLayer", "ControlsLayer"}) {
            layers.push_back(Spawn(name)->AddComponent<CanvasGroup>());
            ui->canvasesToDisable.push_back(layers.back());
        }
        inFrame = Spawn("Caller")->AddComponent<InFrame>();
        game->MapInterface = ui;
    }

    // The call runs in a component's update, and the step finishes that frame before the caller
    // looks at the result.
    void ShowBigMapInFrame(bool open) {
        inFrame->action = [this, open] { ui->ShowBigMap(open); };
        Step();
    }
    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    static bool Same(Quaternion a, Quaternion b) { return a == b; }
    static bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }

    GameUI* ui = nullptr;
    GameObject* miniPanel = nullptr;
    GameObject* bigPanel = nullptr;
    Camera* mini = nullptr;
    Camera* big = nullptr;
    GameObject* plane = nullptr;
    MoveMap* drag = nullptr;
    std::vector<CanvasGroup*> layers;
    InFrame* inFrame = nullptr;
};

TEST_F(MapScreenTest, OpeningTheBigMapPausesFreezesAndFadesAndClosingUndoesIt) {
    LoadWithMap();
    RunStartSequence();
    ASSERT_EQ(Vehicle(), game->TruckPlayer.get());
    // The HUD is shown by hand first, so finding it hidden afterwards is a change made by opening
    // the map.
    game->PlayerHUD->SetActive(true);

    ShowBigMapInFrame(true);
    EXPECT_FALSE(game->PlayerHUD->activeSelf());
    EXPECT_FALSE(game->SubControls->activeSelf());
    EXPECT_EQ(ads->Count("HideBanner"), 1);
    EXPECT_TRUE(VehicleBody()->isKinematic());
    // The layers are fully faded by the end of the same frame, although the time scale is already
    // 0.
    for (CanvasGroup* layer : layers) EXPECT_EQ(layer->alpha(), 0.0f);
    EXPECT_TRUE(drag->enabled());
    EXPECT_TRUE(bigPanel->activeSelf());
    EXPECT_FALSE(miniPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_TRUE(ui->playerOutline);
    EXPECT_TRUE(ui->playerOutline->activeSelf());

    ShowBigMapInFrame(false);
    EXPECT_TRUE(game->PlayerHUD->activeSelf());
    // The count runs on from opening, so 2 means one call for each direction.
    EXPECT_EQ(ads->Count("HideBanner"), 2) << "hidden on closing too";
    EXPECT_FALSE(VehicleBody()->isKinematic());
    for (CanvasGroup* layer : layers) EXPECT_EQ(layer->alpha(), 1.0f);
    EXPECT_FALSE(drag->enabled());
    EXPECT_FALSE(bigPanel->activeSelf());
    EXPECT_TRUE(miniPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ui->playerOutline->activeSelf());
}

TEST_F(MapScreenTest, WithDontSetTimeScaleToZeroTheTimeScaleStaysAsItWas) {
    LoadWithMap();
    RunStartSequence();
    ui->dontSetTimeScaleToZero = true;
    // Half speed differs from both 0 and 1, so neither a pause on opening nor a reset to 1 on
    // closing could go unnoticed.
    Time::set_timeScale(0.5f);
    ShowBigMapInFrame(true);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    ShowBigMapInFrame(false);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

// One starting size, an optional button press and the size expected after the limits. Sizes are
// negative, so -200 is the closest view and -800 the farthest.
struct ZoomCase {
    const char* name;
    float size;
    float mapSize;  // 0: no zoom button
    float expected;
};

class MapZoomTest : public MapScreenTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(MapZoomTest, TheOpenBigMapIsKeptBetweenMinus800AndMinus200) {
    const ZoomCase c = GetParam();
    LoadWithMap();
    ShowBigMapInFrame(true);
    // The size is set after opening, so what is tested is the limit applied in each frame, not
    // something done once on opening.
    big->set_orthographicSize(c.size);
    // The button adds its amount to the size: -200 - 50 = -250 is kept, while -200 + 50 = -150 is
    // too close and goes back to -200.
    if (c.mapSize != 0) inFrame->action = [this, c] { ui->MapSize(c.mapSize); };
    // Two frames leave room for the limit to act after the button, whichever of the two updates
    // first.
    Step(2);
    EXPECT_EQ(big->orthographicSize(), c.expected);
}

// The last argument names each case in the test output, so the names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MapZoomTest,
                         ::testing::Values(ZoomCase{"TooCloseIsPulledBack", -100, 0, -200},
                                           ZoomCase{"TooFarIsPulledIn", -1000, 0, -800},
                                           ZoomCase{"ZoomOutStays", -200, -50, -250},
                                           ZoomCase{"ZoomInPastTheClosestIsPulledBack", -200, 50, -200},
                                           ZoomCase{"ZoomOutOntoTheFarthest", -750, -50, -800},
                                           ZoomCase{"ZoomInOntoTheClosest", -250, 50, -200},
                                           ZoomCase{"TheFarthestStays", -800, 0, -800},
                                           ZoomCase{"TheClosestStays", -200, 0, -200}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapScreenTest, TheClosedBigMapIsNotClamped) {
    LoadWithMap();
    // -100 is closer than the open map allows, so it would be pulled to -200 if the limit also ran
    // while closed.
    big->set_orthographicSize(-100);
    Step(2);
    EXPECT_EQ(big->orthographicSize(), -100.0f);
}

TEST_F(MapScreenTest, TheMiniMapFollowsThePlayerAndTurnsWithTheCameraUntilTheBigMapOpens) {
    LoadWithMap();
    RunStartSequence();
    GameObject* truck = Vehicle();
    // The truck's height of 3 does not show up below: the icon and the mini camera take x and z
    // from the truck but their height from the map plane.
    truck->transform()->SetPositionAndRotation({12, 3, -50}, Quaternion::Euler(0, 30, 0));
    Camera* view = game->TruckCamera->GetComponentInChildren<Camera>();
    ASSERT_EQ(ui->camera.get(), view->transform()) << "the game controller's switch set the camera";
    view->transform()->set_eulerAngles({0, 60, 0});
    Step();
    GameObject* icon = GameUI::instPlayerIcon();
    ASSERT_NE(icon, nullptr);
    // The icon floats 5 above the plane, at y = -20 + 5 = -15, and takes the truck's heading of 30
    // degrees.
    EXPECT_TRUE(Near(icon->transform()->position(), {12, kPlaneY + 5, -50}));
    EXPECT_TRUE(Same(icon->transform()->rotation(), Quaternion::Euler(90, 30, 0)));
    // The mini camera uses miniMapCamHeight: -20 + 100 = 80. Its heading comes from the game
    // camera, not the truck, turned by half a circle: 60 + 180 = 240.
    EXPECT_TRUE(Near(mini->transform()->position(), {12, kPlaneY + 100, -50}));
    EXPECT_TRUE(Same(mini->transform()->rotation(), Quaternion::Euler(90, 240, 0)));

    ShowBigMapInFrame(true);
    // The vehicle changes while the big map is open, so after closing, the icon has to move to the
    // new truck and not back to the old one.
    inFrame->action = [this] { game->SwitchToBigTruck(); };
    Step();
    game->BigTruckPlayer->transform()->set_position({-80, 0, 40});
    Step(2);
    EXPECT_TRUE(Near(icon->transform()->position(), {12, kPlaneY + 5, -50})) << "not followed while the big map is open";
    ShowBigMapInFrame(false);
    Step();
    EXPECT_TRUE(Near(icon->transform()->position(), {-80, kPlaneY + 5, 40}));
}

TEST_F(MapScreenTest, DraggingTheMapMovesTheBigMapCameraWithinItsRangesWhilePaused) {
    LoadWithMap();
    ShowBigMapInFrame(true);
    // This frame lets the drag, enabled just now for the first time, run its start, which halves
    // moveSpeed to the 50 used below.
    Step();
    EXPECT_EQ(drag->moveSpeed, 50.0f) << "halved when it starts";
    Transform* cam = big->transform();
    input().PointerDown(0, kScreenCentre);
    Step();
    // 120 px right and 60 px down per frame: "Mouse XX" 12, "Mouse YY" -6, so
    // 10 m left and 5 m forward a frame at 50 m/s of 1/60 s real time.
    Vector2 at = kScreenCentre;
    // The drag adds up to -10, -20 and -30 in x. Only the first frame is checked inside the loop,
    // as the third already runs into the limit at -25.
    for (int frame = 0; frame < 3; ++frame) {
        at += Vector2{120, -60};
        input().PointerMove(at);
        Step();
        if (frame == 0) {
            EXPECT_NEAR(cam->localPosition().x, -10, 1e-3f);
        }
    }
    EXPECT_EQ(cam->localPosition().x, -25.0f) << "30 m of drag, clamped to the range";
    EXPECT_EQ(cam->localPosition().z, 0.0f) << "starts on the upper end of its range";
    EXPECT_EQ(cam->localPosition().y, 0.0f);
    // Dragging back by 120 px adds 10 to the unclamped total: -30 + 10 = -20. Had the total been
    // clamped to -25, the camera would now be at -15.
    at += Vector2{-120, 0};
    input().PointerMove(at);
    Step();
    EXPECT_NEAR(cam->localPosition().x, -20, 1e-3f) << "the drag's own total is not clamped";
    EXPECT_EQ(Time::timeScale(), 0.0f);

    // The pointer is lifted first, so the two touches that follow are the sole input and the
    // camera has to stay at -20.
    input().PointerUp(0, at);
    input().TouchBegin(1, kScreenCentre);
    input().TouchBegin(2, kScreenCentre + Vector2{200, 0});
    Step(2);
    input().TouchMove(1, kScreenCentre + Vector2{300, 0});
    Step();
    EXPECT_NEAR(cam->localPosition().x, -20, 1e-3f) << "no drag while two fingers pinch";
}

TEST_F(MapScreenTest, TheDisabledDragDoesNotMoveTheMap) {
    LoadWithMap();
    Step();
    input().PointerDown(0, kScreenCentre);
    Step();
    // The same kind of drag that moves the open map, without opening it first.
    input().PointerMove(kScreenCentre + Vector2{300, 0});
    Step();
    EXPECT_EQ(big->transform()->localPosition(), Vector3::zero());
}

// Runs one check per quest number. The values include the neighbours of 9 and 12 on both sides, so
// a range in place of the two exact quests would fail.
class LookAtTest : public MapScreenTest, public ::testing::WithParamInterface<int> {};

TEST_P(LookAtTest, FacesTheHelicopterTargetInQuestsNineAndTwelveOnly) {
    const int quest = GetParam();
    LoadWithMap();
    RunStartSequence();
    GameObject* pointer = Spawn("HeliPointer");
    auto* look = pointer->AddComponent<LookAt>();
    GameObject* heli = Spawn("HeliTarget");
    // Seen from the pointer at the origin the target lies halfway between forward and right, about
    // (0.71, 0, 0.71), well apart from the unturned forward direction.
    heli->transform()->set_position({10, 0, 10});
    game->Helitarget = heli;
    quests->CurrentQuest = quest;
    Step();
    const bool turns = quest == 9 || quest == 12;
    Vector3 expected = turns ? Vector3{1, 0, 1}.normalized() : Vector3::forward();
    EXPECT_TRUE(Near(look->transform()->forward(), expected)) << "quest " << quest;
}

INSTANTIATE_TEST_SUITE_P(Quests, LookAtTest, ::testing::Values(8, 9, 10, 11, 12, 13));

}  // namespace
}  // namespace fh::test
