#pragma once

namespace fh {

class Rigidbody;

// Every layer: bit i of a layer mask stands for layer i.
inline constexpr int kAllLayers = ~0;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // the world's queriesHitTriggers (on unless changed)
    Ignore,
    Collide,
};

// What a ray, sweep or overlap query may report.
struct QueryFilter {
    int layerMask = kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    const Rigidbody* ignoreBody = nullptr;  // the asker's own body (character sweeps, ground rays)
};

}  // namespace fh
