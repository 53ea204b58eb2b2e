/*
 * Steps CurrentIndex through TruckMaterials and keeps the preview mesh and the stored
 * CurrentOpenWorldTruck key in step with it. The next and previous operations check the list, take
 * the new index from a helper in menu and hand it to Show. VisualsManager reads the same key to
 * dress the level's trucks.
 */
#include "menu/TruckSelectionController.h"

#include <string>

#include "level/DesignerArrays.h"
#include "menu/IndexChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "startup/StoredKeys.h"

namespace fh {

TruckSelectionController::TruckSelectionController() {
    Operation("NextItem", [this] { NextItem(); });
    Operation("PreviousItem", [this] { PreviousItem(); });
    Operation("ResetList", [this] { ResetList(); });
}

TruckSelectionController* TruckSelectionController::Instance() { return Registration<TruckSelectionController>::Get(); }

void TruckSelectionController::Awake() {
    Registration<TruckSelectionController>::Register(*this, *this);
    // Only the key goes back to 0 here; the preview keeps the material it has until Show runs.
    keys::CurrentOpenWorldTruck.Set(0);
}

// Without materials there is no look to cycle through (and no modulo by zero).
bool TruckSelectionController::HasLooks() const {
    if (!TruckMaterials.empty()) return true;
    Debug::LogError(HierarchyPath() +
                    ": TruckSelectionController.TruckMaterials is empty; no look to choose");
    return false;
}

void TruckSelectionController::Show(int index) {
    CurrentIndex = index;
    // A null look leaves the mesh as it is, while the index is stored all the same.
    const Material* look =
        ItemAt(TruckMaterials, CurrentIndex, *this, "TruckSelectionController.TruckMaterials");
    if (Renderer* mesh = TruckMesh.get(); mesh && look) mesh->set_material(*look);
    keys::CurrentOpenWorldTruck.Set(CurrentIndex);
}

void TruckSelectionController::NextItem() {
    if (!HasLooks()) return;
    const int n = static_cast<int>(TruckMaterials.size());
    Show(menu::NextLook(CurrentIndex, n));
}

void TruckSelectionController::PreviousItem() {
    if (!HasLooks()) return;
    const int n = static_cast<int>(TruckMaterials.size());
    Show(menu::PreviousLook(CurrentIndex, n));
}

void TruckSelectionController::ResetList() {
    CurrentIndex = 0;
    if (!TruckMaterials.empty()) {
        Show(0);
        return;
    }
    // Show is skipped for an empty list, so the key is reset directly.
    keys::CurrentOpenWorldTruck.Set(0);
}

}  // namespace fh
