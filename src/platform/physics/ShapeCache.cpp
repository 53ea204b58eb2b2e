/*
 * Lets equal box, sphere and capsule shapes share one Bullet object. Share derives a key from a
 * freshly built shape and looks it up among weak references, so the callers' pointers alone keep a
 * shape alive.
 */
#include "platform/physics/ShapeCache.h"

#include <btBulletCollisionCommon.h>

#include <iterator>

namespace fh {

bool ShapeCache::KeyOf(const btCollisionShape& s, Key& key) {
    const float type = static_cast<float>(s.getShapeType());
    switch (s.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(s).getHalfExtentsWithMargin();
            key = {type, h.x(), h.y(), h.z(), s.getMargin(), 0};
            return true;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            key = {type, static_cast<const btSphereShape&>(s).getRadius(), 0, 0, s.getMargin(), 0};
            return true;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(s);
            // Capsules of equal size along different axes must not match.
            key = {type, c.getRadius(), c.getHalfHeight(), 0, s.getMargin(), static_cast<float>(c.getUpAxis())};
            return true;
        }
        default:
            return false;
    }
}

// On a hit the new shape is destroyed and the existing one returned, so altering a shared shape
// affects all its holders. Null and unkeyed shapes pass through uncached.
std::shared_ptr<btCollisionShape> ShapeCache::Share(std::unique_ptr<btCollisionShape> built) {
    Key key{};
    if (!built || !KeyOf(*built, key)) return std::shared_ptr<btCollisionShape>(std::move(built));
    auto it = shapes_.find(key);
    if (it != shapes_.end())
        if (auto live = it->second.lock()) return live;
    std::shared_ptr<btCollisionShape> shape(std::move(built));
    // Assigning also replaces an expired entry, which a plain insert would leave dead.
    shapes_.insert_or_assign(key, shape);
    if (shapes_.size() >= pruneAt_) Prune();
    return shape;
}

void ShapeCache::Prune() {
    // Sizes that no collider uses any more are forgotten now and then.
    for (auto it = shapes_.begin(); it != shapes_.end();)
        it = it->second.expired() ? shapes_.erase(it) : std::next(it);
    // With 100 survivors the next sweep waits for 200 entries.
    pruneAt_ = std::max<size_t>(64, shapes_.size() * 2);
}

size_t ShapeCache::size() const {
    size_t live = 0;
    for (const auto& [key, shape] : shapes_) live += shape.expired() ? 0 : 1;
    return live;
}

}  // namespace fh
