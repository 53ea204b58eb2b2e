#include "menu/VisualsManager.h"

#include "menu/IndexChecks.h"
#include "startup/StoredKeys.h"

namespace fh {

VisualsManager::VisualsManager() {
    Operation("Lop", [this] { Lop(); });
    Operation("ProcessPreferredVisuals", [this] { ProcessPreferredVisuals(); });
}

// A moment after the level starts, once its vehicles have their own set-up behind them.
void VisualsManager::Start() { Invoke("Lop", kApplyDelay); }

void VisualsManager::Lop() { ProcessPreferredVisuals(); }

namespace {

// Puts look `stored` of `looks` on every renderer of `parts`. A stored look the
// list does not have is clamped to the nearest one (with a warning line).
void Dress(const std::vector<Ref<Renderer>>& parts, const std::vector<Material>& looks, int stored,
           const Component& owner, std::string_view what) {
    const int look = menu::ClampIndex(stored, static_cast<int>(looks.size()), owner, what);
    if (look < 0) return;
    for (const Ref<Renderer>& part : parts)
        if (Renderer* r = part.get()) r->set_material(looks[static_cast<std::size_t>(look)]);
}

}  // namespace

// The helicopter's body keeps its materials in the level.
void VisualsManager::ProcessPreferredVisuals() {
    Dress(TruckMeshes, TruckMaterials, keys::CurrentOpenWorldTruck.Get(), *this,
          "stored CurrentOpenWorldTruck, as a look of VisualsManager.TruckMaterials,");
    Dress(BigTruckMesh, BigTruckMaterials, keys::CurrentOpenWorldBigTruck.Get(), *this,
          "stored CurrentOpenWorldBigTruck, as a look of VisualsManager.BigTruckMaterials,");
    const int h = keys::CurrentHelicopter.Get();
    Dress(HelicopterMainRotor, HelicopterMainRotorMaterials, h, *this,
          "stored CurrentHelicopter, as a look of VisualsManager.HelicopterMainRotorMaterials,");
    Dress(HelicopterTailRotor, HelicopterTailRotorMaterials, h, *this,
          "stored CurrentHelicopter, as a look of VisualsManager.HelicopterTailRotorMaterials,");
}

}  // namespace fh
