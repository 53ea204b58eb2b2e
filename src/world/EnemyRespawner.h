#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace fh {

class EnemyHealth;

// Puts a group's pooled enemies back at their posts. An enemy's reset leaves it
// hidden and restored; once it has been hidden for RespawnDelay seconds and the
// player's active object is at least PlayerDistance from its post, it stands
// there again, so nobody sees it appear. The posts are where the enemies stood
// when the group started. Checked once a second, not every frame.
class EnemyRespawner : public Behaviour {
public:
    static constexpr float kCheckEvery = 1.0f;

    EnemyRespawner();

    std::vector<Ref<EnemyHealth>> Enemies;
    float RespawnDelay = 20.0f;    // seconds hidden before it may come back
    float PlayerDistance = 60.0f;  // from the post, at least

    void Start() override;
    void CheckEnemies();

private:
    struct Post {
        Vector3 position;
        Quaternion rotation;
        float hiddenFor = 0;  // seconds, counted by the checks
    };
    void Check(EnemyHealth& enemy, Post& post, const Vector3* player);

    std::vector<Post> posts_;  // one per entry of Enemies, in order
};

}  // namespace fh
