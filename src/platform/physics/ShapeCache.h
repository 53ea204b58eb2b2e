#pragma once
#include <array>
#include <map>
#include <memory>

class btCollisionShape;

namespace fh {

// Colliders with the same box, sphere or capsule share one Bullet shape: traffic
// and props repeat a handful of sizes hundreds of times, and one shape keeps the
// step's box updates in cache. Shared shapes are never changed in place (a
// collider that changes builds a new one), so sharing is invisible to the owners.
// Other shapes (meshes, empty) stay with their collider.
class ShapeCache {
public:
    // The shape to use for `built`: an equal live shape when there is one, else
    // `built` itself, remembered for the next ask. Null stays null.
    std::shared_ptr<btCollisionShape> Share(std::unique_ptr<btCollisionShape> built);
    // Live shapes remembered (for tests and the bench).
    size_t size() const;

private:
    // Shape type, then its dimensions and margin.
    using Key = std::array<float, 6>;
    static bool KeyOf(const btCollisionShape& s, Key& key);
    void Prune();

    std::map<Key, std::weak_ptr<btCollisionShape>> shapes_;
    size_t pruneAt_ = 64;
};

}  // namespace fh
