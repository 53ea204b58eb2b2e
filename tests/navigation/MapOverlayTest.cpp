/*
 * Exercises the navigation overlay, which turns a route between two points into drawn lines, along
 * with its direction arrow, the map marker and the rules for second instances. Expected lines come
 * from the fixture's own route with every point moved to the height the overlay should draw at.
 * Calls are made both directly and from inside a frame, some by method name as a button would make
 * them. The overlay keeps state between calls, such as the switch and the points already drawn, so
 * the order of the calls within a test matters.
 */
#include <string>
#include <vector>

#include "RouteFixture.h"
#include "navigation/GameUI.h"
#include "navigation/MapNavigation.h"
#include "navigation/MapOK.h"
#include "navigation/MapPointer.h"
#include "navigation/NavMeshPathCreator.h"
#include "platform/ui/Image.h"

namespace fh::test {
namespace {

constexpr Vector3 kFrom{-6, 0, 5};
constexpr Vector3 kTo{6, 0, 5};

// The overlay's three lines and its switch, beside the route line builder.
class MapOverlayTest : public RouteFixture {
protected:
    void SetUp() override {
        RouteFixture::SetUp();
        overlay = Create("MapNavigation")->AddComponent<MapNavigation>();
        overlay->lineRenderer = Create("OverlayMapLine")->AddComponent<LineRenderer>();
        overlay->PathLineRenderer = Create("PathLine")->AddComponent<LineRenderer>();
        overlay->TruckLineRenderer = Create("TruckLine")->AddComponent<LineRenderer>();
        overlay->MapActivationSprite = Create("AssistSprite")->AddComponent<Image>();
        overlay->DirectionArrow = Create("Arrow");
    }
    // Takes the points by value, so the caller's route stays as it was and can be compared again
    // at another height.
    static std::vector<Vector3> AtHeight(std::vector<Vector3> points, float y) {
        for (Vector3& p : points) p.y = y;
        return points;
    }
    std::vector<Vector3> Drawn(const Ref<LineRenderer>& line) const { return line->positions(); }

    MapNavigation* overlay = nullptr;
};

TEST_F(MapOverlayTest, DrawsTheMapAtItsHeightAndTheRoadWithTheNarrowOrTheBroadLine) {
    const auto corners = Route(kFrom, kTo);
    // With at least four corners the route has bends, so the comparisons cover more than a
    // straight line's two ends.
    ASSERT_GE(corners.size(), 4u);
    overlay->DoUpdate(kFrom, kTo);
    // The map line lies at the fixed height -115, while the road line lies at PathDrawOffset,
    // still 0 here.
    EXPECT_EQ(Drawn(overlay->lineRenderer), AtHeight(corners, -115));
    EXPECT_EQ(Drawn(overlay->PathLineRenderer), AtHeight(corners, 0));
    EXPECT_EQ(overlay->TruckLineRenderer->positionCount(), 0);

    // Switching to the broad line must also empty the narrow one, or the road would show both. The
    // offset of 0.5 moves the road line and leaves the map line at -115.
    overlay->BroadLineRenderer = true;
    overlay->PathDrawOffset = 0.5f;
    inFrame->action = [this] { overlay->DoUpdate(kFrom, kTo); };
    Step();
    EXPECT_EQ(Drawn(overlay->TruckLineRenderer), AtHeight(corners, 0.5f));
    EXPECT_EQ(overlay->PathLineRenderer->positionCount(), 0);
    EXPECT_EQ(overlay->wayPointPath, AtHeight(corners, 0.5f));

    // The wayPoint list is emptied when no path is found, but the lines are not redrawn, so the
    // last good route stays visible.
    overlay->DoUpdate(kFrom, {40, 0, 5});  // no path: every line keeps its points
    EXPECT_EQ(Drawn(overlay->TruckLineRenderer), AtHeight(corners, 0.5f));
    EXPECT_EQ(Drawn(overlay->lineRenderer), AtHeight(corners, -115));
    EXPECT_TRUE(overlay->wayPoint.empty());

    // HideLine clears the active flag as well as the points, so the flag is raised first to make
    // that change visible.
    overlay->MapNavigationActive = true;
    overlay->HideLine();
    EXPECT_FALSE(overlay->MapNavigationActive);
    for (auto* line : {&overlay->lineRenderer, &overlay->PathLineRenderer, &overlay->TruckLineRenderer})
        EXPECT_EQ((*line)->positionCount(), 0);
}

TEST_F(MapOverlayTest, SwitchingPathAssistOffEmptiesTheNarrowLineOnceAndBackOnDrawsAgain) {
    overlay->DoUpdate(kFrom, kTo);
    // The switch starts on, so the first toggle turns it off and the sprite red.
    overlay->TogglePathAssist();
    EXPECT_FALSE(overlay->MapActivated);
    EXPECT_EQ(overlay->MapActivationSprite->color(), Color::red());

    overlay->DoUpdate(kFrom, kTo);
    EXPECT_EQ(overlay->PathLineRenderer->positionCount(), 0);
    EXPECT_TRUE(overlay->FrameSkipLock);
    // These points lie on no route. If they survive the next call, the overlay neither emptied nor
    // redrew the line; FrameSkipLock being set marks the emptying as done.
    const std::vector<Vector3> marked{{1, 2, 3}, {4, 5, 6}};
    overlay->PathLineRenderer->SetPositions(marked);
    overlay->DoUpdate(kFrom, kTo);
    EXPECT_EQ(Drawn(overlay->PathLineRenderer), marked) << "emptied once, not on every call";

    inFrame->action = [this] { overlay->Call("TogglePathAssist"); };
    Step();
    EXPECT_TRUE(overlay->MapActivated);
    EXPECT_EQ(overlay->MapActivationSprite->color(), Color::green());
    // Drawing again also clears FrameSkipLock, so the next switch-off can empty the line once
    // more.
    overlay->DoUpdate(kFrom, kTo);
    EXPECT_FALSE(overlay->FrameSkipLock);
    EXPECT_EQ(Drawn(overlay->PathLineRenderer), AtHeight(Route(kFrom, kTo), 0));
}

TEST_F(MapOverlayTest, TheArrowFacesThePlayerWhileFlyingAndHidesOtherwise) {
    Transform* arrow = overlay->DirectionArrow->transform();
    arrow->set_position({0, 0, 20});
    overlay->AerialNavigation = true;
    // The arrow is hidden by hand, so seeing it active shows that the overlay turned it on.
    overlay->DirectionArrow->SetActive(false);
    Step(2);
    EXPECT_TRUE(overlay->DirectionArrow->activeSelf());
    // Both directions have length 1, so the size of their difference measures how far the arrow is
    // turned away.
    Vector3 towards = (truck->transform()->position() - arrow->position()).normalized();
    EXPECT_LT((arrow->forward() - towards).magnitude(), 1e-3f);

    overlay->AerialNavigation = false;
    Step();
    EXPECT_FALSE(overlay->DirectionArrow->activeSelf());
}

// Every call starts its own two-second hide, and a later call does not put off an earlier one.
// With calls at about 0 s and 1 s, the effect hides at 2 s and again at 3 s.
TEST_F(MapOverlayTest, TheMarkersEffectHidesTwoSecondsAfterEachCall) {
    GameObject* marker = Create("Marker");
    auto* pointer = marker->AddComponent<MapPointer>();
    pointer->winParticle = Create("Effect");
    pointer->winParticle->SetActive(false);
    inFrame->action = [pointer] { pointer->Call("WinParticle"); };
    Step();
    EXPECT_TRUE(pointer->winParticle->activeSelf());
    Advance(1.0);
    EXPECT_TRUE(pointer->winParticle->activeSelf());
    pointer->WinParticle();  // again, while it shows
    // About 2.05 s after the first call its hide has run, while the second call's is still to
    // come.
    Advance(1.05);
    EXPECT_FALSE(pointer->winParticle->activeSelf()) << "2 s after the first call";
    // Shown again by hand, so that the hide due at 3 s has something to hide; the next second ends
    // at about 3.05 s.
    pointer->winParticle->SetActive(true);
    Advance(1.0);
    EXPECT_FALSE(pointer->winParticle->activeSelf()) << "the second call's hide";
}

TEST_F(MapOverlayTest, MapOKFindsTheMarkerOnceThereIsOne) {
    auto* ok = Create("MapOK")->AddComponent<MapOK>();
    // The search finds nothing in these frames and must go on, since the marker comes later.
    Step(2);
    EXPECT_FALSE(ok->target);
    GameObject* marker = Create("Marker");
    marker->AddComponent<MapPointer>();
    Step();
    EXPECT_EQ(ok->target.get(), marker->transform());
}

// Each scene holds one builder, marker, map screen and shared holder; the
// overlay is the last one created.
TEST_F(MapOverlayTest, SecondInstancesRemoveThemselvesOrStandAside) {
    // The fixture already made the first builder, so this one is the extra. The marker, map screen
    // and holder are made in pairs here, and in each pair the first must stay the instance.
    GameObject* second = Create("Second route line");
    second->AddComponent<mapPathCreator>();
    GameObject* firstMarker = Create("Marker");
    firstMarker->AddComponent<MapPointer>();
    GameObject* secondMarker = Create("Second marker");
    secondMarker->AddComponent<MapPointer>();
    GameObject* firstScreen = Create("Map screen");
    auto* screen = firstScreen->AddComponent<GameUI>();
    GameObject* secondScreen = Create("Second map screen");
    secondScreen->AddComponent<GameUI>();
    auto* holder = Create("Holder")->AddComponent<NavMeshPathCreator>();
    GameObject* secondHolder = Create("Second holder");
    secondHolder->AddComponent<NavMeshPathCreator>();
    // The overlay goes the other way: the newest takes over from the one made in SetUp.
    auto* lastOverlay = Create("Second overlay")->AddComponent<MapNavigation>();
    // References are taken before the step because they turn false once their object is destroyed;
    // the plain pointers would be left dangling.
    Ref<GameObject> gone[] = {second, secondMarker, secondScreen};
    Step();
    for (auto& g : gone) EXPECT_FALSE(g) << "a second one removes its own scene object";
    EXPECT_EQ(mapPathCreator::Instance(), builder);
    EXPECT_EQ(RouteTarget::Instance(), builder);
    EXPECT_EQ(MapPointer::Instance(), firstMarker->GetComponent<MapPointer>());
    EXPECT_EQ(GameUI::Instance(), screen);
    EXPECT_EQ(NavMeshPathCreator::Instance(), holder);
    EXPECT_TRUE(Ref<GameObject>(secondHolder)) << "a second holder stays, unused";
    EXPECT_EQ(MapNavigation::Instance(), lastOverlay);
}

}  // namespace
}  // namespace fh::test
