/*
 * Keeps one live marker and shows its success effect for a fixed time.
 */
#include "navigation/MapPointer.h"

#include "common/Placement.h"
#include "navigation/SceneInstance.h"

namespace fh {

namespace {
constexpr float kEffectSeconds = 2.0f;
}  // namespace

MapPointer::MapPointer() {
    Operation("WinParticle", [this] { WinParticle(); });
    Operation("Hide", [this] { Hide(); });
}

MapPointer* MapPointer::Instance() { return Registration<MapPointer>::Get(); }

void MapPointer::Awake() { navigation::KeepFirstOrRemove(*this); }

void MapPointer::WinParticle() {
    Place::Show(winParticle, true);
    // Hide is found by name, so this string must match the operation registered in the
    // constructor.
    Invoke("Hide", kEffectSeconds);
}

void MapPointer::Hide() { Place::Show(winParticle, false); }

}  // namespace fh
