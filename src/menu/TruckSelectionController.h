#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

namespace fh {

// The open-world truck's look selector in the menu: cycles the preview truck
// through its materials and stores the chosen look for the level scene.
class TruckSelectionController : public Behaviour {
public:
    TruckSelectionController();

    Ref<Renderer> TruckMesh;  // the preview truck
    std::vector<Material> TruckMaterials;
    int CurrentIndex = 0;

    // The latest selector created; null once its scene is gone.
    static TruckSelectionController* Instance();

    // Creation publishes the selector and starts the stored look from 0.
    void Awake() override;

    void NextItem();
    void PreviousItem();
    void ResetList();

private:
    bool HasLooks() const;
    // Shows look `index` on the preview and stores it.
    void Show(int index);
};

}  // namespace fh
