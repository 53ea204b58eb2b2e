/*
 * Reads and writes the screen state held by the engine, checking new values before they are
 * stored.
 */
#include "platform/core/Screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace fh::Screen {

namespace {
constexpr float kMinUiScale = 0.25f;
constexpr float kMaxUiScale = 4.0f;

// Lets the getters work before an engine exists; the setters go through Engine::Get() instead.
const ScreenState& Read() {
    static const ScreenState defaults;
    Engine* e = Engine::TryGet();
    return e ? e->screen() : defaults;
}
}  // namespace

int width() { return Read().width; }
int height() { return Read().height; }
float uiScale() { return Read().uiScale; }

void SetSize(int w, int h) {
    if (w < 1 || h < 1) {
        Debug::LogError("Screen: size " + std::to_string(w) + "x" + std::to_string(h) + " refused");
        return;
    }
    ScreenState& s = Engine::Get().screen();
    s.width = w;
    s.height = h;
}

void set_uiScale(float scale) {
    // Infinities are refused here too, not clamped. Finite values are pulled into range: 10
    // becomes 4 and 0 becomes 0.25.
    if (!std::isfinite(scale)) {
        Debug::LogError("Screen: UI scale is not a number; kept");
        return;
    }
    Engine::Get().screen().uiScale = std::clamp(scale, kMinUiScale, kMaxUiScale);
}

}  // namespace fh::Screen
