#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// A control set's hold on what it steers: while the set is shown, the mover of
// its target (a vehicle, the helicopter or a walker on foot) reads the player's
// input axes; once the set is hidden, or the target changes, the mover it held
// gets no more input and stands still. So hiding a control set really takes
// the controls away, and a parked vehicle never drives along.
class DriveControls : public Behaviour {
public:
    Ref<GameObject> target;  // empty: the object the player controls now (the game controller's ActivePlayer)

    void Update() override;
    void OnDisable() override;

private:
    GameObject* Wanted() const;
    void Release();

    Ref<GameObject> driven_;
};

}  // namespace fh
