#pragma once

namespace fh::content::level {

struct LevelSceneParts;

// Puts the route line, the map overlay, the target marker, the map screen and
// the camera aids on the objects the level scene made for them, and hands the
// route line and the map screen to the game controller.
void AddMapComponents(const LevelSceneParts& parts);

}  // namespace fh::content::level
