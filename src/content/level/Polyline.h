#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace fh::content::level {

// A line cut into steps of at most `spacing`, its corners and both ends kept. A
// closed line (its last point on its first) is cut all the way round; the caller
// drops the repeated point if it wants each place once.
std::vector<Vector2> Resample(const std::vector<Vector2>& line, float spacing);

}  // namespace fh::content::level
