#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Rect.h"

namespace fh {

// A picture element showing a whole texture (a map camera's picture, a video
// frame) by name, through a part of it given in texture coordinates.
class RawImage : public Component {
public:
    const std::string& texture() const { return texture_; }
    void set_texture(std::string name) { texture_ = std::move(name); }
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    Rect uvRect() const { return uvRect_; }
    // Refused (error line) when a coordinate is not a number.
    void set_uvRect(Rect r);

private:
    std::string texture_;
    Color color_ = Color::white();
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace fh
