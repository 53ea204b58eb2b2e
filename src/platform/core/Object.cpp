/*
 * Defers both operations to the engine: destruction is queued or marked there instead of freeing
 * anything here, and objects meant to outlive scene loads are moved into its persistent scene.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace fh {

void Object::Destroy(Object* target, float delay) {
    if (!target || target->destroyed_) return;
    Engine& engine = Engine::Get();
    if (delay > 0.0f) {
        // The deadline is absolute: at time 12 a delay of 3 is queued for 15.
        engine.scheduler().AddDelayedDestroy(target, engine.time().time + delay);
        return;
    }
    engine.MarkForDestroy(target);
}

void Object::DontDestroyOnLoad(GameObject* target) {
    if (!target || target->destroyed()) return;
    Transform* root = target->transform()->root();
    if (root != target->transform())
        Debug::LogWarning("DontDestroyOnLoad: \"" + target->name() + "\" is not a root object; keeping its root \"" +
                          root->gameObject()->name() + "\"");
    GameObject* go = root->gameObject();
    Scene& persistent = Engine::Get().persistentScene();
    if (go->scene() == &persistent) return;
    // Unlinked before the move, while scene() still gives the scene whose root list holds the
    // object.
    if (Scene* from = go->scene()) from->RemoveRoot(go);
    go->MoveToScene(&persistent);
    persistent.AddRoot(go);
}

}  // namespace fh
