/*
 * Cuts a polyline into short, even steps, one segment at a time.
 */
#include "content/level/Polyline.h"

#include <algorithm>
#include <cmath>

namespace fh::content::level {

std::vector<Vector2> Resample(const std::vector<Vector2>& line, float spacing) {
    std::vector<Vector2> out;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const float length = Vector2::Distance(line[i], line[i + 1]);
        // A 10 m segment at spacing 4 gives 3 steps of about 3.33 m.
        const int steps = std::max(1, static_cast<int>(std::ceil(length / spacing)));
        for (int s = 0; s < steps; ++s)
            out.push_back(line[i] + (line[i + 1] - line[i]) * (static_cast<float>(s) / static_cast<float>(steps)));
    }
    // The loop leaves out each segment's end, so the last point is added here.
    if (!line.empty()) out.push_back(line.back());
    return out;
}

}  // namespace fh::content::level
