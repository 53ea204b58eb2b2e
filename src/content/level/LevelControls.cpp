// The on-screen driving kit: what a phone player holds. Trucks steer with a stick
// at the bottom left and have their pedals at the bottom right (throttle, brake,
// reverse, handbrake); the helicopter flies with a stick and lifts with two
// buttons; on foot a stick walks. Each control set carries its kit, shown only
// while the player it is for is the one controlled (OnScreenKit), and the kit
// sets the same input axes the keys and the pad do.
#include <string>
#include <vector>

#include "content/UiStyle.h"
#include "content/level/ControlPads.h"
#include "content/level/LevelParts.h"
#include "content/level/TruckKit.h"
#include "level/GameManager.h"
#include "level/OnScreenKit.h"
#include "platform/ui/Text.h"

namespace fh::content::level::detail {

namespace {

using namespace pads;

void TruckKit(GameObject* kit) { AddTruckPedals(kit); }

// The stick pitches and yaws; lift climbs and sinks.
void HelicopterKit(GameObject* kit) {
    Stick(kit, "FlightStick", "Horizontal", "Vertical");
    AxisPad(kit, "LiftUpButton", "UP", {-kEdge, kEdge + 130 + kGap}, {150, 130}, ui::kControl, "Lift", 1);
    AxisPad(kit, "LiftDownButton", "DOWN", {-kEdge, kEdge}, {150, 130}, ui::kControl, "Lift", -1);
}

void WalkKit(GameObject* kit) { Stick(kit, "MoveStick", "Horizontal", "Vertical"); }

void AddKit(GameObject* set, std::vector<Ref<GameObject>> players, void (*build)(GameObject*)) {
    if (!set) return;
    GameObject* kit = ui::AddElement(set, "TouchKit", ui::Fill(), false);
    build(kit);
    auto* switcher = set->AddComponent<OnScreenKit>();
    switcher->kit = kit;
    switcher->players = std::move(players);
}

}  // namespace

void BuildControlKits(Assembly& a) {
    GameManager& g = *a.game;
    AddKit(g.TruckControls.get(), {g.TruckPlayer, g.TruckPlayerhighway, g.TruckPlayerjeep, g.TruckPlayerpickup},
           TruckKit);
    AddKit(g.BigTruckControls.get(), {g.BigTruckPlayer}, TruckKit);
    AddKit(g.HelicopterControls.get(), {g.HelicopterPlayer}, HelicopterKit);
    AddKit(g.FarmOwnerPlayerControls.get(), {g.FarmOwnerPlayer}, WalkKit);
    AddKit(g.TruckDriverPlayerControls.get(), {g.TruckDriverPlayer}, WalkKit);
    AddKit(g.BigTruckDriverPlayerControls.get(), {g.BigTruckDriverPlayer}, WalkKit);
    AddKit(g.HelicopterPilotPlayerControls.get(), {g.HelicopterPilotPlayer}, WalkKit);
}

}  // namespace fh::content::level::detail
