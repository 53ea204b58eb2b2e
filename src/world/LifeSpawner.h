#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"

namespace fh {

class WayPoint;

// Populates the lanes of its child lane points with copies of its templates,
// one per frame, and brings the copies back at fresh lane points a while after
// every one of them was lost. Copies are pooled, never destroyed.
class LifeSpawner : public Behaviour {
public:
    LifeSpawner();

    std::vector<Prefab> Traffic;                  // the templates; each copy takes one at random
    std::vector<Ref<GameObject>> PoolContainerList;  // lost since the last respawn, in order
    int NumberToSpawn = 0;
    int TrafficLoss = 0;  // losses since the last respawn
    float SpawnTime = 9.0f;  // seconds from the last loss to the respawn
    float SpawnerDistance = 0;
    Ref<GameObject> SpawnerObject;  // the copies' parent
    Ref<GameObject> GangMobObject, AdditionalObjects;
    std::vector<int> NumberList;  // child indexes taken by the running spawn or respawn

    void Start() override;

    // A copy's health reports its loss with the copy's position holder.
    void RegisterTrafficLoss(Transform* LostObject);
    void InvokeSpawner();
    Sequence Spawn();
    Sequence Respawn();

    // The copies this spawner keeps: NumberToSpawn, less what its lane points
    // or templates could not take.
    int Copies() const { return copies_; }
    // How many distinct lane points a spawn can draw: the last child is never drawn.
    int DrawableLanePoints() const;

private:
    // A lane point not taken yet by the running spawn or respawn; a new round
    // once every one is taken (a copy lost again while respawning).
    Transform* ChooseLanePoint();
    // Copies a template; null (with an error) when the copy cannot take part.
    GameObject* MakeCopy(int templateIndex);
    void Place(GameObject& copy, Transform& lanePoint);

    int copies_ = 0;
};

}  // namespace fh
