#pragma once
#include <string>
#include <string_view>

namespace fh {

class Button;
class GameObject;

// Helpers for driving the UI without a pointer: headless runs, autoplay, tests.
class UI {
public:
    // Presses the button on the object named `nameOrPath` ("OkButton", or a path of
    // names such as "Canvas/Panel/OkButton" starting at any object), searching the
    // loaded scenes, hidden objects included. Where several objects match, a usable
    // one wins. False, with a log line saying why, when it is missing, hidden or
    // not interactable. Looking up allocates nothing and stops at the first usable
    // button (Find: at the first match), so it may be asked every frame.
    static bool Press(std::string_view nameOrPath);
    // The first object matching `nameOrPath`, hidden ones included; null if none.
    static GameObject* Find(std::string_view nameOrPath);

private:
    static bool PressNow(std::string_view nameOrPath);
};

}  // namespace fh
