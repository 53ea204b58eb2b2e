#pragma once
#include "platform/core/Behaviour.h"

namespace fh {

// Show/hide toggles of the level HUD's radio, settings and door buttons; the
// first press of each hides.
class GameplayGUI : public Behaviour {
public:
    GameplayGUI();

    Ref<GameObject> radiobutton;
    bool radiobuttonactivebool = false;
    Ref<GameObject> channell, settingbutton;
    bool settingbuttonactivebool = false;
    Ref<GameObject> Doorbutton, ENV;
    bool Doorbuttonactivebool = false;

    void Radioon();
    void SettingON();
    void DoorON();
};

}  // namespace fh
