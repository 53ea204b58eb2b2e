// The looks chosen in the menu, put on the level's vehicles: the same material
// sets the menu's selectors cycle through (shop.json), so every look a selector
// can store has its material here.
#include <string>
#include <vector>

#include "content/level/LevelParts.h"
#include "content/menu/ShopTable.h"
#include "level/GameManager.h"
#include "menu/VisualsManager.h"
#include "platform/graphics/Renderer.h"

namespace fh::content::level::detail {

namespace {

// The renderer on the child `part` of a vehicle; a missing one is a fault of the build.
void Collect(Assembly& a, const Ref<GameObject>& vehicle, const char* part, std::vector<Ref<Renderer>>& into) {
    GameObject* go = vehicle.get();
    Transform* child = go ? go->transform()->Find(part) : nullptr;
    Renderer* r = child ? child->gameObject()->GetComponent<Renderer>() : nullptr;
    if (!r) {
        a.faults.push_back((go ? go->HierarchyPath() : std::string("a vehicle")) + ": no \"" + part +
                           "\" to wear the look chosen in the menu");
        return;
    }
    into.emplace_back(r);
}

}  // namespace

void BuildLooks(Assembly& a) {
    std::vector<std::string> errors;
    std::optional<menu::ShopTable> shop = menu::ReadBuiltInShopTable(errors);
    if (!shop) {
        a.faults.insert(a.faults.end(), errors.begin(), errors.end());
        return;
    }
    GameManager& g = *a.game;
    auto* looks = a.Obj("VisualsManager")->AddComponent<VisualsManager>();
    // Every small truck the player drives, and its parked look-alike.
    for (const Ref<GameObject>* truck : {&g.TruckPlayer, &g.TruckPlayerhighway, &g.TruckPlayerjeep,
                                         &g.TruckPlayerpickup})
        Collect(a, *truck, "Chassis", looks->TruckMeshes);
    for (const Ref<GameObject>* truck : {&g.TruckPlayer, &g.TruckPlayerhighway})
        Collect(a, *truck, "BackDoor", looks->TruckMeshes);
    Collect(a, g.TruckDecoy, "Look", looks->TruckMeshes);
    Collect(a, g.BigTruckPlayer, "Chassis", looks->BigTruckMesh);
    Collect(a, g.BigTruckDecoy, "Look", looks->BigTruckMesh);
    Collect(a, g.HelicopterPlayer, "Fuselage", looks->HelicopterBody);
    Collect(a, g.HelicopterPlayer, "Rotor", looks->HelicopterMainRotor);
    Collect(a, g.HelicopterPlayer, "TailRotor", looks->HelicopterTailRotor);
    looks->TruckMaterials = shop->truckLooks;
    looks->BigTruckMaterials = shop->bigTruckLooks;
    looks->HelicopterBodyMaterials = shop->helicopterBody;
    looks->HelicopterMainRotorMaterials = shop->helicopterMainRotor;
    looks->HelicopterTailRotorMaterials = shop->helicopterTailRotor;
}

}  // namespace fh::content::level::detail
