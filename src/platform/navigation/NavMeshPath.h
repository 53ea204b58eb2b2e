#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace fh {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the end point
    PathPartial,   // ends at the reachable point nearest to the end point
    PathInvalid,   // no path
};

// A path a query filled: the corners in travel order, start first and end last.
// Reusing one path object across queries reuses its corner storage.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    // Length along the corners.
    float Length() const {
        float total = 0;
        for (size_t i = 1; i < corners.size(); ++i) total += Vector3::Distance(corners[i - 1], corners[i]);
        return total;
    }
};

}  // namespace fh
