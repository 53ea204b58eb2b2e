#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/graphics/Renderer.h"

namespace fh::content {

// Draws `go` as a box `size` large about its own origin, in one colour: how the
// game's low-poly vehicles, props, courses and effects are made.
Renderer* AddBoxLook(GameObject& go, Vector3 size, Color color);

}  // namespace fh::content
