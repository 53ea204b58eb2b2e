#pragma once
#include <memory>
#include <vector>

#include "content/level/Figures.h"

#include "platform/core/Math.h"
#include "platform/core/Prefab.h"

namespace fh {
class GameObject;
class WayPoint;
}  // namespace fh

namespace fh::content::level {

// The pavements' lane walkers: low-poly people in several clothes who walk their
// lane with the movement controller and lane follower, stand for the player,
// fall when hit and get up 120 frames later; every tenth or so is hostile and
// takes up a gun instead. Each carries its death doll and body double. The
// templates' copies share `meshes`.
std::vector<Prefab> LaneWalkerTemplates(const std::shared_ptr<FigureMeshes>& meshes);

// A navigation-mesh walker under `parent`, standing at `at` and sent on from
// `first` by its lane follower in walker mode: it stands while the player is
// close and falls as a ragdoll when the player's body runs into it. `look`
// picks its clothes.
GameObject* AddCivilian(FigureMeshes& meshes, GameObject& parent, Vector3 at, WayPoint& first, int look);

}  // namespace fh::content::level
