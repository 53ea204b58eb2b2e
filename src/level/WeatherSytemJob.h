#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// A second after each showing, hangs its designer object under the active player,
// so it travels with that vehicle (the weather over it).
class WeatherSytemJob : public Behaviour {
public:
    WeatherSytemJob();

    Ref<GameObject> playerTransform;  // the object to hang under the active player

    void OnEnable() override;
    void GetPlayer();
};

}  // namespace fh
