#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/graphics/Material.h"

namespace fh {

class Component;

// Stored values and runtime indexes that pick an entry of a designer list: the menu
// never lets one reach memory unchecked.
namespace menu {

// `value` moved into 0..count-1, with a warning line naming the owner and `what`
// when it had to move. Count 0 has no valid index: -1, with an error line.
int ClampIndex(long long value, int count, const Component& owner, std::string_view what);

// Child `index` of `parent`, or null when the parent is missing or has no such child.
GameObject* ChildAt(const GameObject* parent, int index);
inline GameObject* ChildAt(const Ref<GameObject>& parent, int index) { return ChildAt(parent.get(), index); }
int ChildCount(const Ref<GameObject>& parent);

// Entry `index` of a list of materials, or null with an error line naming the field.
const Material* MaterialAt(const std::vector<Material>& materials, long long index, const Component& owner,
                           std::string_view field);

}  // namespace menu

}  // namespace fh
