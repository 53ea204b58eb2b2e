/*
 * Runs the lamps as coroutines: Start lights red, checks the three times and only then starts
 * Cycle, which awaits Pos_1 over and over. The trigger callback shares no timer with the cycle; it
 * judges by the red lamp object itself, so what is shown decides.
 */
#include "story/TrafficLights.h"

#include <cmath>
#include <string>

#include "common/Placement.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/VehicleController.h"
#include "story/RoadPlayer.h"

namespace fh {

namespace {
// The finite test turns away infinity, which would pass the comparison with 0.
bool Positive(float seconds) { return std::isfinite(seconds) && seconds > 0; }
}  // namespace

void TrafficLights::Start() {
    Place::Show(Red, true);
    Place::Show(Yellow, false);
    Place::Show(Green, false);
    targetVehicle = RoadPlayer::Vehicle();
    if (!TimesUsable()) return;
    StartCoroutine(Cycle());
}

// A time of 0 or less would have the lamps change every frame for ever.
bool TrafficLights::TimesUsable() const {
    struct Field {
        const char* name;
        float value;
    };
    // No early return, so one run reports each bad time on its own line.
    bool usable = true;
    for (const Field& f : {Field{"RedTime", RedTime}, Field{"GreenTime", GreenTime}, Field{"DelayTime", DelayTime}}) {
        if (Positive(f.value)) continue;
        Debug::LogError(HierarchyPath() + ": TrafficLights." + f.name + " is " + std::to_string(f.value) +
                        " s; a light's times must be more than 0 s, so this light stays red and does not cycle");
        usable = false;
    }
    return usable;
}

Sequence TrafficLights::Cycle() {
    // Awaiting each pass keeps two passes from driving the lamps at once.
    for (;;) co_await Pos_1();
}

Sequence TrafficLights::Pos_1() {
    Place::Show(Red, true);
    co_await Wait(RedTime);
    Place::Show(Red, false);
    Place::Show(Yellow, true);
    co_await Wait(DelayTime);
    Place::Show(Yellow, false);
    Place::Show(Green, true);
    co_await Wait(GreenTime);
    // The green blinks off, on, off, on, off; then red follows at once.
    for (bool lit : {false, true, false, true}) {
        // With a DelayTime of 1 s the four steps add 4 s after the steady green.
        Place::Show(Green, lit);
        co_await Wait(DelayTime);
    }
    Place::Show(Green, false);
}

void TrafficLights::OnTriggerEnter(Collider& other) {
    Debug::Log("cccccccccccccccccccc");
    targetVehicle = RoadPlayer::Vehicle();
    if (!RoadPlayer::Is(other)) return;
    Debug::Log("zzzzzzz");
    const GameObject* red = Red.get();
    // Red is hidden before yellow shows, so entering on yellow logs no ticket.
    if (red && red->activeSelf()) Debug::Log("ticket cut ");
}

}  // namespace fh
