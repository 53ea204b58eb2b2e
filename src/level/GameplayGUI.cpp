/*
 * Flips HUD objects between shown and hidden, with one flag per button holding what its next press
 * will do.
 */
#include "level/GameplayGUI.h"

#include "common/Placement.h"

namespace fh {

GameplayGUI::GameplayGUI() {
    Operation("Radioon", [this] { Radioon(); });
    Operation("SettingON", [this] { SettingON(); });
    Operation("DoorON", [this] { DoorON(); });
}

void GameplayGUI::Radioon() {
    if (radiobuttonactivebool) {
        Place::Show(radiobutton, true);
        radiobuttonactivebool = false;
        return;
    }
    Place::Show(radiobutton, false);
    // The channel object is hidden along with the radio, but showing the radio again does not
    // bring it back.
    Place::Show(channell, false);
    radiobuttonactivebool = true;
}

void GameplayGUI::SettingON() {
    Place::Show(settingbutton, settingbuttonactivebool);
    settingbuttonactivebool = !settingbuttonactivebool;
}

void GameplayGUI::DoorON() {
    Place::Show(Doorbutton, Doorbuttonactivebool);
    Doorbuttonactivebool = !Doorbuttonactivebool;
}

}  // namespace fh
