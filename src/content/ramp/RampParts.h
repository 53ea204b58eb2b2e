#pragma once
#include <string>
#include <vector>

#include "content/ramp/RampTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace fh {
class Behaviour;
class Button;
class RampModeGameManager;
class Scene;
}  // namespace fh

// The pieces of the ramp scene's build. Not for use outside src/content/ramp.
namespace fh::content::ramp::detail {

struct RampAssembly {
    RampAssembly(Scene& s, const RampTable& t, const std::vector<level::AnimalKind>& a)
        : scene(s), table(t), animals(a) {}

    Scene& scene;
    const RampTable& table;
    const std::vector<level::AnimalKind>& animals;
    GameObject* root = nullptr;  // hidden until the scene passed its checks
    GameObject* canvas = nullptr;
    RampModeGameManager* ramp = nullptr;
    std::vector<std::string> faults;

    // A new object under `parent` (under root when null), shown or hidden.
    GameObject* Obj(std::string name, GameObject* parent = nullptr, bool active = true);
};

// A coloured box drawn on a child of `parent`, centred at `centre` in its frame.
GameObject* Shape(RampAssembly& a, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color);
// Binds a click of `button` to the controller's `operation`; an unknown one is a fault.
Button* Bind(RampAssembly& a, Button* button, const char* operation);

void BuildCourses(RampAssembly& a);    // the ground and every course, with their stats on the controller
void BuildTruck(RampAssembly& a);      // the truck, its riders, camera and celebration
void BuildInterface(RampAssembly& a);  // HUD, controls, windows, fader, loader

}  // namespace fh::content::ramp::detail
