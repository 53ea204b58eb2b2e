#pragma once
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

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

// The look after or before `current` of `count` (at least 1), wrapping round at
// either end; an index already outside the list starts again from an end.
int NextLook(int current, int count);
int PreviousLook(int current, int count);

}  // namespace menu

}  // namespace fh
