/*
 * Takes a tree through a cycle kept in two flags: the player's collision sets Once, the delayed
 * hide sets Hit, and standing the tree up again clears both. Update acts only while both are set,
 * so a tree still toppling is not put back, however far the player has gone.
 */
#include "world/TreePhysics.h"

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/graphics/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace fh {

TreePhysics::TreePhysics() {
    // Invoke in OnCollisionEnter asks for this operation by its name, so both spellings must stay
    // the same.
    Operation("InactiveTree", [this] { InactiveTree(); });
    Operation("ReactivateTree", [this] { ReactivateTree(); });
}

void TreePhysics::Awake() {
    RBody = GetComponent<Rigidbody>();
    box_ = GetComponent<BoxCollider>();
    for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>(true)) renderers_.emplace_back(r);
    if (!RBody) Debug::LogError(HierarchyPath() + ": the tree has no Rigidbody: it cannot topple");
    if (!box_) Debug::LogError(HierarchyPath() + ": the tree has no BoxCollider: nothing can hit it");
    if (Rigidbody* body = RBody.get()) body->Sleep();
}

void TreePhysics::Start() {
    OriginalPosition = transform()->position();
    OriginalRotation = transform()->rotation();
}

void TreePhysics::OnCollisionEnter(Collision& collision) {
    // Once also keeps further contacts during the fall from scheduling a second hide.
    if (Once || !collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    Once = true;
    Invoke("InactiveTree", kHiddenAfter);
}

void TreePhysics::Update() {
    if (!Once || !Hit) return;
    if (Rigidbody* body = RBody.get()) body->WakeUp();
    GameManager* game = GameManager::Instance();
    GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    // With no game manager or no active player there is no distance to measure, and the tree stays
    // hidden.
    if (!player) return;
    if (Vector3::Distance(OriginalPosition, player->transform()->position()) > CullDistance) ReactivateTree();
}

void TreePhysics::Show(bool shown) {
    if (BoxCollider* box = box_.get()) box->set_enabled(shown);
    for (const Ref<Renderer>& r : renderers_)
        if (Renderer* look = r.get()) look->set_enabled(shown);
}

void TreePhysics::InactiveTree() {
    Show(false);
    Hit = true;
}

void TreePhysics::ReactivateTree() {
    // The pose is restored before the collider and renderers come back on, so the tree does not
    // reappear where it fell.
    transform()->SetPositionAndRotation(OriginalPosition, OriginalRotation);
    Show(true);
    if (Rigidbody* body = RBody.get()) body->Sleep();
    Once = false;
    Hit = false;
}

}  // namespace fh
