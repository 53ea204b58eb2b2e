#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

namespace fh {

// The walk of a loading or unloading scene, on the scene's path object. Each
// time the path is shown, the animals of `animals` (its children) line up
// behind the first point and walk the points in turn at `speed`, `spacing`
// metres apart, facing the way they go; they stop at the last point. The
// counting volumes along the walk use themselves up as the animals pass, so
// a walk shown again (the quest played once more) first makes them afresh
// from `counters`.
class AnimalWalk : public Behaviour {
public:
    std::vector<Vector3> points;   // world positions, first to last
    Ref<GameObject> animals;       // the group whose children walk
    float speed = 2.5f;            // metres per second
    float spacing = 1.8f;          // metres between two animals of the line
    Prefab counters;               // makes the walk's counting volumes under one root
    Ref<GameObject> countersRoot;  // the copy in use (the scene's own, or one made here)
    int counterCount = 0;          // counting volumes a fresh copy holds

    void OnEnable() override;
    void FixedUpdate() override;

private:
    void RenewCounters();
    void LineUp();
    Vector3 PointAt(float distance, Vector3& heading) const;

    std::vector<float> travelled_;  // metres along the walk, per animal (negative: still in the queue)
};

}  // namespace fh
