#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

namespace fh {

// In the level scene: puts the looks chosen in the menu on the level's trucks, big
// truck and helicopter rotors, shortly after the level starts.
class VisualsManager : public Behaviour {
public:
    static constexpr float kApplyDelay = 0.9f;  // seconds after start

    VisualsManager();

    std::vector<Ref<Renderer>> TruckMeshes;
    std::vector<Material> TruckMaterials;
    std::vector<Ref<Renderer>> BigTruckMesh;
    std::vector<Material> BigTruckMaterials;
    std::vector<Ref<Renderer>> HelicopterBody, HelicopterMainRotor, HelicopterTailRotor;
    std::vector<Material> HelicopterBodyMaterials, HelicopterMainRotorMaterials, HelicopterTailRotorMaterials;

    void Start() override;

    void Lop();
    void ProcessPreferredVisuals();
};

}  // namespace fh
