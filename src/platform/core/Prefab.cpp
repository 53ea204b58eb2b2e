#include "platform/core/Prefab.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
const std::string kEmpty;
}

const std::string& Prefab::name() const { return def_ ? def_->name : kEmpty; }

void Prefab::Build(GameObject& root) const {
    if (def_ && def_->build) def_->build(root);
}

namespace {
GameObject* Copy(const Prefab& prefab, Transform* parent, const Vector3* position, const Quaternion* rotation) {
    if (!prefab) {
        Debug::LogError("Instantiate: the template is empty");
        return nullptr;
    }
    Engine& engine = Engine::Get();
    GameObject* go = nullptr;
    {
        // The copy is built whole before any of its components wakes up.
        ActivationPause pause(engine);
        go = GameObject::Create(prefab.name() + "(Clone)", parent);
        if (position) go->transform()->SetPositionAndRotation(*position, *rotation);
        try {
            prefab.Build(*go);
        } catch (...) {
            Object::Destroy(go);  // no half-built copy stays in play
            throw;
        }
    }
    engine.WakeHeldBack();  // the copy, then what its builder made elsewhere
    return go;
}
}  // namespace

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return Copy(prefab, parent, nullptr, nullptr); }

GameObject* Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return Copy(prefab, parent, &position, &rotation);
}

}  // namespace fh
