#include "menu/IndexChecks.h"

#include <string>

#include "level/DesignerArrays.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace fh::menu {

namespace {

std::string Where(const Component& owner) {
    return owner.gameObject() ? owner.gameObject()->HierarchyPath() : owner.name();
}

}  // namespace

int ClampIndex(long long value, int count, const Component& owner, std::string_view what) {
    if (count <= 0) {
        Debug::LogError(Where(owner) + ": " + std::string(what) + " " + std::to_string(value) +
                        " has nothing to pick from (0 entries)");
        return -1;
    }
    if (value >= 0 && value < count) return static_cast<int>(value);
    const int clamped = value < 0 ? 0 : count - 1;
    Debug::LogWarning(Where(owner) + ": " + std::string(what) + " " + std::to_string(value) + " is outside 0.." +
                      std::to_string(count - 1) + "; using " + std::to_string(clamped));
    return clamped;
}

GameObject* ChildAt(const GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->children()[static_cast<std::size_t>(index)]->gameObject();
}

int ChildCount(const Ref<GameObject>& parent) {
    GameObject* go = parent.get();
    return go ? go->transform()->childCount() : 0;
}

const Material* MaterialAt(const std::vector<Material>& materials, long long index, const Component& owner,
                           std::string_view field) {
    if (index < 0 || index >= static_cast<long long>(materials.size())) {
        ReportMissingEntry(owner, field, index, materials.size());
        return nullptr;
    }
    return &materials[static_cast<std::size_t>(index)];
}

}  // namespace fh::menu
