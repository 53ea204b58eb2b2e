#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

namespace fh {

// The helicopter's look selector in the menu: cycles through MaxLength looks,
// shows each on the preview's body and rotors, and stores the chosen one.
class HelicopterSelectionController : public Behaviour {
public:
    HelicopterSelectionController();

    Ref<Renderer> HelicopterBody, HelicopterMainRotor, HelicopterTailRotor;
    std::vector<Material> HelicopterBodyMaterials, HelicopterMainRotorMaterials, HelicopterTailRotorMaterials;
    int MaxLength = 6;
    int CurrentIndex = 0;

    static HelicopterSelectionController* Instance();

    void Awake() override;

    void NextItem();
    void PreviousItem();
    void ResetList();
    void ChangeMaterials(int i);

private:
    bool HasLooks() const;
};

}  // namespace fh
