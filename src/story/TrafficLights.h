#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class VehicleController;

// A three-lamp traffic light on its own endless timer: red, yellow, green, then
// the green blinks and the light turns red again. A player driving into its
// volume on red is noted in the debug log; nothing else follows from it.
class TrafficLights : public Behaviour {
public:
    Ref<GameObject> Red;     // the lit lamps
    Ref<GameObject> Yellow;
    Ref<GameObject> Green;
    Ref<GameObject> redlightobject;  // scene data only
    float RedTime = 10.0f;    // seconds red stays lit
    float GreenTime = 10.0f;  // seconds green stays lit before it blinks
    float DelayTime = 1.0f;   // the yellow phase and each step of the blink
    Ref<VehicleController> targetVehicle;  // the active player's vehicle; read by nothing here

    // Lamps set, the cycle started, the vehicle looked up. Times that are not
    // positive are refused with an error line: the light stays red.
    void Start() override;
    // Red-light check, for every collider that enters.
    void OnTriggerEnter(Collider& other) override;

    // One pass of the cycle, 25 s with the default times.
    Sequence Pos_1();

private:
    bool TimesUsable() const;
    Sequence Cycle();
};

}  // namespace fh
