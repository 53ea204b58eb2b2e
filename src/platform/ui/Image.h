#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Sprite.h"

namespace fh {

// A picture element: a sprite tinted by a colour, drawn up to its fill amount
// (progress bars and meters). The component's enabled flag shows or hides it.
class Image : public Component {
public:
    const Sprite& sprite() const { return sprite_; }
    void set_sprite(Sprite s) { sprite_ = std::move(s); }
    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number is refused with an error line.
    void set_fillAmount(float amount);

private:
    Sprite sprite_;
    Color color_ = Color::white();
    float fillAmount_ = 1.0f;
};

}  // namespace fh
