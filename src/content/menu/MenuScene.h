#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "content/menu/MenuPaths.h"
#include "platform/core/Scene.h"

namespace fh::content {

// Scene 3: the main menu with its windows, the shop's galleries and look
// selectors over a preview stage, the level list and the game modes. A shop
// table or a level list that fails its checks refuses the scene: it then shows
// the faults and nothing starts.
void BuildMenuScene(Scene& scene);

// The same from a given shop table (JSON text named `source` in error lines) and
// level count; returns the faults (empty when the menu was built).
std::vector<std::string> BuildMenuSceneFrom(Scene& scene, std::string_view shopTable, std::string_view source,
                                            int levelCount);

}  // namespace fh::content
