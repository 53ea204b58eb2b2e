#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

namespace fh {

class GameObject;
class Transform;

// Lays a row of copies of a template, one more on each press of the primary
// pointer, each edge to edge to the right of the last (the template's drawn width
// apart), upright. The row starts at the template itself.
class NewBehaviourScript : public Behaviour {
public:
    Ref<GameObject> _spawnTemplate;  // the template in the scene: where the row starts, how wide a copy is
    Prefab _spawnCopy;               // builds a copy of the template
    std::vector<Ref<Transform>> _targets;  // the row so far

    void Start() override;
    void Update() override;

private:
    // What is missing for a copy, or empty when everything is there.
    std::string Missing() const;
    // The last of the row still in the scene; null when none is.
    Transform* Last() const;

    bool running_ = false;
};

}  // namespace fh
