#include "platform/ui/Text.h"

#include "platform/core/Log.h"

namespace fh {

void Text::set_text(std::string value) {
    // Code that writes its text every frame costs nothing while it reads the same.
    if (value == text_) return;
    text_ = std::move(value);
    if (Trace::Enabled("ui")) Trace::Emit("ui", "text \"" + name() + "\" = \"" + text_ + "\"");
}

void Text::set_fontSize(int size) {
    if (size < 1) {
        Debug::LogError("Text \"" + name() + "\": font size " + std::to_string(size) + " refused");
        return;
    }
    fontSize_ = size;
}

}  // namespace fh
