#pragma once

namespace fh {
class GameObject;
class Scene;
}  // namespace fh

namespace fh::content {

// A tray under the splash's progress bar where each tap lays one more coin in a
// row, while the game gets ready. A camera of its own draws the row into the
// tray's picture on `canvas`.
void AddCoinTray(Scene& scene, GameObject* canvas);

// The tray's row by name: the first coin (the template) and where copies start.
inline constexpr const char* kSplashCoinName = "SplashCoin";
inline constexpr const char* kCoinTrayName = "CoinTray";

}  // namespace fh::content
