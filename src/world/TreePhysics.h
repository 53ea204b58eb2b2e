#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class BoxCollider;
class Renderer;
class Rigidbody;

// A roadside tree the player can knock down: it stands asleep on its dynamic
// body until the player runs into it, topples as the physics has it, vanishes
// three seconds later, and stands again where it stood once the player is more
// than CullDistance away from that place.
class TreePhysics : public Behaviour {
public:
    TreePhysics();

    bool Once = false;  // hit: toppling
    bool Hit = false;   // hidden
    Vector3 OriginalPosition;
    Quaternion OriginalRotation;
    float CullDistance = 99.0f;
    Ref<Rigidbody> RBody;

    static constexpr float kHiddenAfter = 3.0f;  // seconds from the hit

    void InactiveTree();
    void ReactivateTree();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    void Show(bool shown);

    Ref<BoxCollider> box_;
    // The drawn parts of the tree (trunk and crown), its own and its children's.
    std::vector<Ref<Renderer>> renderers_;
};

}  // namespace fh
