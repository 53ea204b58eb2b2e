#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace fh {

// Where a text sits in its rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A text element. Every change of the text is traced ("ui"), so headless runs and
// tests can follow what the player would read; setting the text it already shows
// does nothing.
class Text : public Component {
public:
    const std::string& text() const { return text_; }
    void set_text(std::string value);

    Color color() const { return color_; }
    void set_color(Color c) { color_ = c; }
    int fontSize() const { return fontSize_; }
    // Sizes below 1 are refused with an error line.
    void set_fontSize(int size);

    // Lines wrap at the rectangle's width; the text is placed inside it by this anchor.
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a) { alignment_ = a; }

private:
    std::string text_;
    TextAnchor alignment_ = TextAnchor::MiddleCenter;
    Color color_ = Color::white();
    int fontSize_ = 14;
};

}  // namespace fh
