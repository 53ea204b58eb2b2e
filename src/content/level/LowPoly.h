#pragma once
#include <memory>

#include "content/level/Rect.h"
#include "platform/core/Math.h"
#include "platform/core/Mesh.h"

namespace fh::content::level {

// Appends the world's low-poly shapes to a mesh, in world space. Flat pieces face
// up; solids face outwards.
namespace LowPoly {

// A flat rectangle at height y.
void Flat(Mesh& mesh, const Rect& r, float y);
// A flat quad at height y through four corners in order round it (either way).
void FlatQuad(Mesh& mesh, Vector2 a, Vector2 b, Vector2 c, Vector2 d, float y);
// A flat strip along a to b, `width` across, reaching `extend` past both ends.
void Strip(Mesh& mesh, Vector2 a, Vector2 b, float width, float y, float extend = 0);
// A dashed line along a to b: dashes `dash` long with `gap` between, kept
// `clear` metres from both ends.
void Dashes(Mesh& mesh, Vector2 a, Vector2 b, float width, float dash, float gap, float clear, float y);
// A ground grid of square tiles (at most `tile` wide) covering r.
void Grid(Mesh& mesh, const Rect& r, float tile, float y);
// A box standing on y0, `height` tall, over r.
void Box(Mesh& mesh, const Rect& r, float y0, float height);
// A gable roof over r from y0: its ridge runs along the longer side.
void Gable(Mesh& mesh, const Rect& r, float y0, float height);

}  // namespace LowPoly

}  // namespace fh::content::level
