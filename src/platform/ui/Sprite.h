#pragma once
#include <string>

#include "platform/core/Math.h"

namespace fh {

// A picture as the UI refers to it: content names it, the front-end draws it.
struct Sprite {
    std::string name;
    Vector2 size;  // pixels

    bool empty() const { return name.empty(); }
    friend bool operator==(const Sprite& a, const Sprite& b) { return a.name == b.name && a.size == b.size; }
};

}  // namespace fh
