/*
 * Steps an index through the big truck's looks and writes each new choice to the
 * CurrentOpenWorldBigTruck key. The step methods ask HasLooks first, then take the wrapped index
 * from the menu helpers and store it.
 */
#include "menu/BigTruckSelectionController.h"

#include <string>

#include "menu/IndexChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "startup/StoredKeys.h"

namespace fh {

BigTruckSelectionController::BigTruckSelectionController() {
    Operation("NextItem", [this] { NextItem(); });
    Operation("PreviousItem", [this] { PreviousItem(); });
    Operation("ResetList", [this] { ResetList(); });
}

BigTruckSelectionController* BigTruckSelectionController::Instance() {
    return Registration<BigTruckSelectionController>::Get();
}

void BigTruckSelectionController::Awake() {
    Registration<BigTruckSelectionController>::Register(*this, *this);
    // The stored choice goes back to 0 with every new menu component, so a look chosen on an
    // earlier visit is not carried over.
    keys::CurrentOpenWorldBigTruck.Set(0);
}

bool BigTruckSelectionController::HasLooks() const {
    // Without this test a MaxLength of 0 would make PreviousLook return 0 - 1 = -1, and that would
    // be stored.
    if (MaxLength > 0) return true;
    Debug::LogError(HierarchyPath() +
                    ": BigTruckSelectionController.MaxLength is " + std::to_string(MaxLength) + "; no look to choose");
    return false;
}

// The preview keeps its look: only the stored choice changes.
void BigTruckSelectionController::NextItem() {
    if (!HasLooks()) return;
    // With 6 looks, index 5 is followed by 0.
    CurrentIndex = menu::NextLook(CurrentIndex, MaxLength);
    keys::CurrentOpenWorldBigTruck.Set(CurrentIndex);
}

void BigTruckSelectionController::PreviousItem() {
    if (!HasLooks()) return;
    CurrentIndex = menu::PreviousLook(CurrentIndex, MaxLength);
    keys::CurrentOpenWorldBigTruck.Set(CurrentIndex);
}

void BigTruckSelectionController::ResetList() {
    CurrentIndex = 0;
    keys::CurrentOpenWorldBigTruck.Set(0);
}

}  // namespace fh
