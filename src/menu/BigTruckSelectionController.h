#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

namespace fh {

// The big truck's look selector in the menu: cycles through MaxLength looks and
// stores the chosen one for the level scene.
class BigTruckSelectionController : public Behaviour {
public:
    BigTruckSelectionController();

    Ref<Renderer> TruckMesh;  // the preview big truck
    std::vector<Material> TruckMaterialsA, TruckMaterialsB, TruckMaterialsC, TruckMaterialsD, TruckMaterialsE,
        TruckMaterialsF;
    int MaxLength = 6;
    int CurrentIndex = 0;

    static BigTruckSelectionController* Instance();

    void Awake() override;

    void NextItem();
    void PreviousItem();
    void ResetList();

private:
    bool HasLooks() const;
};

}  // namespace fh
