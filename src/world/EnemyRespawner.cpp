/*
 * Brings pooled enemies back to their posts out of the player's sight and hides those left far
 * behind. Start records one post per enemy, then a repeating check compares distances and counts
 * hidden time. It relies on EnemyHealth clearing Dead and hiding the object when a life is over.
 */
#include "world/EnemyRespawner.h"

#include <algorithm>

#include "level/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "world/EnemyHealth.h"

namespace fh {

EnemyRespawner::EnemyRespawner() { Operation("CheckEnemies", [this] { CheckEnemies(); }); }

void EnemyRespawner::Start() {
    posts_.clear();
    for (const Ref<EnemyHealth>& enemy : Enemies) {
        const EnemyHealth* health = enemy.get();
        // An empty entry still gets a post, so both lists keep matching indices.
        const Transform* t = health ? health->transform() : transform();
        // Made hidden: free to come out at once.
        const bool waiting = health && !health->gameObject()->activeSelf();
        posts_.push_back({t->position(), t->rotation(), waiting ? RespawnDelay : 0.0f});
    }
    InvokeRepeating("CheckEnemies", kCheckEvery, kCheckEvery);
}

void EnemyRespawner::CheckEnemies() {
    const GameManager* game = GameManager::Instance();
    const GameObject* player = game ? game->ActivePlayer.get() : nullptr;
    const Vector3 at = player ? player->transform()->position() : Vector3{};
    // Without a player the distance is infinite, so nobody is brought out.
    const float fromGroup = player ? Vector3::Distance(at, transform()->position()) : Mathf::Infinity;
    // Enemies added after the start have no post and are left alone.
    const size_t n = std::min(Enemies.size(), posts_.size());
    for (size_t i = 0; i < n; ++i)
        if (EnemyHealth* enemy = Enemies[i].get()) Check(*enemy, posts_[i], player ? &at : nullptr, fromGroup);
}

void EnemyRespawner::Check(EnemyHealth& enemy, Post& post, const Vector3* player, float fromGroup) {
    GameObject* go = enemy.gameObject();
    if (enemy.Dead) {  // its reset is still to come
        post.hiddenFor = 0;
        return;
    }
    if (go->activeSelf()) {
        post.hiddenFor = 0;
        if (player && fromGroup > HideDistance) go->SetActive(false);
        return;
    }
    // With a delay of 20 and one check a second, the twentieth hidden check is the first that may
    // pass. Counting goes on while the player is away.
    post.hiddenFor += kCheckEvery;
    if (post.hiddenFor < RespawnDelay || !player || fromGroup > ShowDistance) return;
    if (Vector3::Distance(*player, post.position) < PlayerDistance) return;
    // Placed while still hidden, so it never shows at the spot where it died.
    go->transform()->SetPositionAndRotation(post.position, post.rotation);
    go->SetActive(true);
    post.hiddenFor = 0;
}

}  // namespace fh
