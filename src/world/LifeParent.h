#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace fh {

class LifeSpawner;

// Marks a spawned copy with the spawner it belongs to, so its health can
// report its loss there.
class LifeParent : public Component {
public:
    Ref<Transform> MyParent;  // the spawner's position holder

    // The spawner on MyParent's object, or null.
    LifeSpawner* Spawner() const;

    // Tells the spawner of `lost`'s object that it is gone; an object no spawner
    // made (no LifeParent, or none on its parent) is said in an error line naming
    // `who` and the object.
    static void ReportLoss(const Component& lost, const char* who);
};

}  // namespace fh
