#pragma once

namespace fh {

// The surface the game is shown on: the window's drawable size in pixels, or a
// fixed size in headless runs (so UI layout, pointer hits and screen-space rays
// behave the same with and without a window). The front-end keeps it current.
struct ScreenState {
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 720;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // The player's UI scale setting, multiplying every canvas's own scale.
    float uiScale = 1.0f;
};

// Component-facing view of the current engine's screen; without an engine, the defaults.
namespace Screen {
int width();
int height();
float uiScale();
// Sizes below 1 pixel are refused with an error line.
void SetSize(int width, int height);
// Kept inside 0.25..4; a value that is not a number is refused with an error line.
void set_uiScale(float scale);
}  // namespace Screen

}  // namespace fh
