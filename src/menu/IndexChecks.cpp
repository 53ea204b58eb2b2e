/*
 * Index arithmetic for designer lists and child objects: clamping with a log line, null for an
 * absent child, and steps that wrap round. Nothing is kept between calls.
 */
#include "menu/IndexChecks.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace fh::menu {

int ClampIndex(long long value, int count, const Component& owner, std::string_view what) {
    if (count <= 0) {
        Debug::LogError(owner.HierarchyPath() + ": " + std::string(what) + " " + std::to_string(value) +
                        " has nothing to pick from (0 entries)");
        return -1;
    }
    if (value >= 0 && value < count) return static_cast<int>(value);
    // With 6 entries, -3 becomes 0 and 9 becomes 5.
    const int clamped = value < 0 ? 0 : count - 1;
    Debug::LogWarning(owner.HierarchyPath() + ": " + std::string(what) + " " + std::to_string(value) + " is outside 0.." +
                      std::to_string(count - 1) + "; using " + std::to_string(clamped));
    return clamped;
}

GameObject* ChildAt(const GameObject* parent, int index) {
    // The negative test must come before the cast below, where -1 would turn into a huge unsigned
    // index.
    if (!parent || index < 0 || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->children()[static_cast<std::size_t>(index)]->gameObject();
}

int ChildCount(const Ref<GameObject>& parent) {
    GameObject* go = parent.get();
    return go ? go->transform()->childCount() : 0;
}

// With 6 looks, 2 gives 3, while 5, 8 and -2 all give 0.
int NextLook(int current, int count) { return current >= count - 1 || current < 0 ? 0 : current + 1; }

// With 6 looks, 3 gives 2, while 0, -1 and 9 all give 5.
int PreviousLook(int current, int count) { return current <= 0 || current > count - 1 ? count - 1 : current - 1; }

}  // namespace fh::menu
