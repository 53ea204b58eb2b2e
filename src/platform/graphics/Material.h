#pragma once
#include <string>

#include "platform/core/Math.h"

namespace fh {

// How a surface looks: content names it, the front-end shades it by colour and
// an optional texture name.
struct Material {
    std::string name;
    Color color = Color::white();
    std::string texture;

    friend bool operator==(const Material& a, const Material& b) {
        return a.name == b.name && a.color == b.color && a.texture == b.texture;
    }
};

}  // namespace fh
