/*
 * Steps an index through the helicopter's looks, dresses three preview renderers to match and
 * stores the index under CurrentHelicopter. A step runs in a fixed order: HasLooks, the wrapped
 * index, ChangeMaterials, then the key. The three material lists are parallel, with entry i of
 * each belonging to look i, so a MaxLength of 6 calls for six entries in each.
 */
#include "menu/HelicopterSelectionController.h"

#include <string>

#include "level/DesignerArrays.h"
#include "menu/IndexChecks.h"
#include "platform/core/Log.h"
#include "platform/core/Registration.h"
#include "startup/StoredKeys.h"

namespace fh {

HelicopterSelectionController::HelicopterSelectionController() {
    Operation("NextItem", [this] { NextItem(); });
    Operation("PreviousItem", [this] { PreviousItem(); });
    Operation("ResetList", [this] { ResetList(); });
}

HelicopterSelectionController* HelicopterSelectionController::Instance() {
    return Registration<HelicopterSelectionController>::Get();
}

void HelicopterSelectionController::Awake() {
    Registration<HelicopterSelectionController>::Register(*this, *this);
    // Only the key is reset here; the preview keeps its scene materials until the first step or
    // ResetList.
    keys::CurrentHelicopter.Set(0);
}

bool HelicopterSelectionController::HasLooks() const {
    // A MaxLength of 0 would otherwise let PreviousLook produce -1 as a list index and a stored
    // value.
    if (MaxLength > 0) return true;
    Debug::LogError(HierarchyPath() +
                    ": HelicopterSelectionController.MaxLength is " + std::to_string(MaxLength) +
                    "; no look to choose");
    return false;
}

void HelicopterSelectionController::NextItem() {
    if (!HasLooks()) return;
    CurrentIndex = menu::NextLook(CurrentIndex, MaxLength);
    ChangeMaterials(CurrentIndex);
    keys::CurrentHelicopter.Set(CurrentIndex);
}

void HelicopterSelectionController::PreviousItem() {
    if (!HasLooks()) return;
    CurrentIndex = menu::PreviousLook(CurrentIndex, MaxLength);
    ChangeMaterials(CurrentIndex);
    keys::CurrentHelicopter.Set(CurrentIndex);
}

// Does not ask HasLooks, because 0 is the value to store even when there are no looks.
void HelicopterSelectionController::ResetList() {
    CurrentIndex = 0;
    ChangeMaterials(0);
    keys::CurrentHelicopter.Set(0);
}

namespace {

// A missing renderer or a null look leaves that part alone, so one gap does not stop the other
// parts from changing.
void Dress(const Ref<Renderer>& part, const Material* look) {
    if (Renderer* r = part.get(); r && look) r->set_material(*look);
}

}  // namespace

// A part whose list has no entry `i` keeps its material (with an error line).
void HelicopterSelectionController::ChangeMaterials(int i) {
    Dress(HelicopterBody,
          ItemAt(HelicopterBodyMaterials, i, *this, "HelicopterSelectionController.HelicopterBodyMaterials"));
    Dress(HelicopterMainRotor, ItemAt(HelicopterMainRotorMaterials, i, *this,
                                                "HelicopterSelectionController.HelicopterMainRotorMaterials"));
    Dress(HelicopterTailRotor, ItemAt(HelicopterTailRotorMaterials, i, *this,
                                                "HelicopterSelectionController.HelicopterTailRotorMaterials"));
}

}  // namespace fh
