/*
 * Shared helpers that create the level's objects, place them in the world and wire its buttons. At
 * and Shape both create through Obj, so one rule decides the parent, while Bind reports failure
 * through the assembly's fault list instead of stopping the build.
 */
#include "content/level/LevelParts.h"

#include <memory>
#include <utility>

#include "content/BoxLook.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Button.h"

namespace fh::content::level::detail {

GameObject* Assembly::Obj(std::string name, GameObject* parent, bool active) {
    // Set root before making parentless objects; while it is null they get no parent and are not
    // hidden with it.
    GameObject* under = parent ? parent : root;
    GameObject* go = scene.CreateGameObject(std::move(name), under ? under->transform() : nullptr);
    go->SetActive(active);
    return go;
}

GameObject* Assembly::At(std::string name, GameObject* parent, const MarkerPlace& place, bool active) {
    GameObject* go = Obj(std::move(name), parent, active);
    go->transform()->SetPositionAndRotation(place.position, place.rotation);
    return go;
}

MarkerPlace Assembly::Place(const MarkerAt& marker) const {
    Anchor anchor;
    world.Find(marker.anchor, anchor);
    return Resolve(anchor, marker);
}

MarkerPlace Assembly::AnchorPlace(std::string_view name) const { return Place(MarkerAt{std::string(name), {}, 0}); }

GameObject* Shape(Assembly& a, GameObject* parent, std::string name, Vector3 size, Vector3 centre, Color color) {
    GameObject* go = a.Obj(std::move(name), parent);
    // Local, so offsets add up: the helicopter cage hangs at -3 and its bars at 1, putting them at
    // -2.
    go->transform()->set_localPosition(centre);
    AddBoxLook(*go, size, color);
    return go;
}

Button* Bind(Assembly& a, Button* button, Behaviour* target, const char* operation) {
    // The button itself must not be null, since both paths dereference it.
    if (!target || !target->HasOperation(operation)) {
        a.faults.push_back(button->HierarchyPath() + ": bound to " + (target ? target->HierarchyPath() : "nothing") +
                           "." + operation + ", which does not exist");
        return button;
    }
    button->Bind(target, operation);
    return button;
}

}  // namespace fh::content::level::detail
