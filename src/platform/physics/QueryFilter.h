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

class Collider;

// What a ray, sweep or overlap query may report.
struct QueryFilter {
    int layerMask = kAllLayers;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
    const Rigidbody* ignoreBody = nullptr;  // the asker's own body (character sweeps, ground rays)
    // The asker's last word on a collider that passed the rest (a person-sized
    // volume, not the reach around it); null takes every one.
    bool (*accept)(const Collider&) = nullptr;
};

}  // namespace fh
