/*
 * Checks which groups of controls ActivePlayContexts reports as the game's state changes. With no
 * game manager or no active player it reports everything but the map; after that the component on
 * the active player decides, and an open big map overrides the player. The test builds up one
 * scene step by step, so later checks lean on earlier ones.
 */
#include "HeadlessFixture.h"
#include "level/GameManager.h"
#include "navigation/GameUI.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/HelicopterController.h"
#include "platform/physics/VehicleController.h"
#include "render/input/PlayContext.h"

namespace fh::test {
namespace {

using PlayContextTest = HeadlessFixture;

// Folds the contexts into one bit mask, so their order doesn't matter.
constexpr ContextSet Set(std::initializer_list<ControlContext> contexts) {
    ContextSet s = 0;
    for (ControlContext c : contexts) s |= ContextBit(c);
    return s;
}

TEST_F(PlayContextTest, TheControlsThatApplyFollowTheActivePlayerAndTheBigMap) {
    using enum ControlContext;
    // Map is missing on purpose: it applies only while the big map is open.
    const ContextSet anyWay = Set({Driving, Camera, OnFoot, Helicopter, Menus});
    EXPECT_EQ(ActivePlayContexts(), anyWay) << "outside the level";
    auto* game = Create("GameManager")->AddComponent<GameManager>();
    EXPECT_EQ(ActivePlayContexts(), anyWay) << "nobody controlled yet";

    GameObject* heli = Create("Helicopter");
    heli->AddComponent<HelicopterController>();
    GameObject* truck = Create("Truck");
    truck->AddComponent<VehicleController>();
    GameObject* walker = Create("Farmer");
    walker->AddComponent<CharacterMover>();
    const std::pair<GameObject*, ContextSet> cases[] = {
        {heli, Set({Helicopter, Camera, Menus})},
        {truck, Set({Driving, Camera, Menus})},
        {walker, Set({OnFoot, Camera, Menus})},
    };
    for (auto [player, expected] : cases) {
        // The last case leaves the walker active, which the map checks below count on.
        game->ActivePlayer = player;
        EXPECT_EQ(ActivePlayContexts(), expected) << player->name();
    }

    auto* ui = Create("MapScreen")->AddComponent<GameUI>();
    GameObject* bigMap = Create("BigMap");
    // Closed before it is assigned, to show that merely having a map panel changes nothing.
    bigMap->SetActive(false);
    ui->panels.bigMap = bigMap;
    EXPECT_EQ(ActivePlayContexts(), Set({OnFoot, Camera, Menus}));
    bigMap->SetActive(true);
    EXPECT_EQ(ActivePlayContexts(), Set({Map, Menus})) << "the open big map has the controls to itself";
}

}  // namespace
}  // namespace fh::test
