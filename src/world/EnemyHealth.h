#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class EnemyAI;
class Renderer;

// An armed character's health: at zero it shows its death doll and effect,
// and three seconds on it is destroyed, or (pooled) restored and hidden, ready
// to be placed again.
class EnemyHealth : public Behaviour {
public:
    static constexpr float kDestroyAfter = 3.0f;
    static constexpr float kResetAfter = 3.1f;

    EnemyHealth();

    int Health = 0;
    int LifeValue = 0;
    int _Health = 0;  // the designer's health, saved at start
    Ref<GameObject> DeathDoll, DeathEffect;
    std::vector<Ref<Renderer>> CharacterMeshes;
    Ref<EnemyAI> EnemyArtificialIntelligence;
    bool Dead = false;
    int DeathPoints = 0;
    bool PoolableEnemy = true;
    bool PoliceEnemy = false, PoliceRobotEnemy = false, QuestEnemy = false, MobsterEnemy = false;
    Ref<GameObject> EnemyRangeSphere;  // carries the range volume
    bool Hit = false;

    void Start() override;

    void DealDamage(int Damage);
    void Die();
    void Reset();
    void OnHit() {}

private:
    void ShowBody(bool on);
};

}  // namespace fh
