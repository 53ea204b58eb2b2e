#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class EnemyHealth;

// Keeps a group of pooled enemies at its place, the way the spawners keep the
// traffic near the player. An enemy's reset leaves it hidden and restored;
// once it has been hidden for RespawnDelay seconds it stands at its post again,
// when the player's active object is within ShowDistance of the group but at
// least PlayerDistance from the post, so nobody sees it appear. Enemies still
// out when the player is more than HideDistance from the group are hidden (not
// the dying: their reset hides them), so they do not cross the whole map. The
// posts are where the enemies stood when the group started; enemies made hidden
// come out at the first check that allows it. Checked once a second.
class EnemyRespawner : public Behaviour {
public:
    static constexpr float kCheckEvery = 1.0f;

    EnemyRespawner();

    std::vector<Ref<EnemyHealth>> Enemies;
    float RespawnDelay = 20.0f;    // seconds hidden before it may come back
    float PlayerDistance = 40.0f;  // from the post, at least
    float ShowDistance = 160.0f;   // from the group, at most
    float HideDistance = 240.0f;   // from the group: beyond, the enemies go back to the pool

    void Start() override;
    void CheckEnemies();

private:
    struct Post {
        Vector3 position;
        Quaternion rotation;
        float hiddenFor = 0;  // seconds, counted by the checks
    };
    void Check(EnemyHealth& enemy, Post& post, const Vector3* player, float fromGroup);

    std::vector<Post> posts_;  // one per entry of Enemies, in order
};

}  // namespace fh
