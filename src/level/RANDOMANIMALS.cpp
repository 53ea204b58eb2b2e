#include "level/RANDOMANIMALS.h"

#include <string>

#include "common/Placement.h"
#include "platform/core/Log.h"

namespace fh {

namespace {
constexpr int kAlternatives = 3;
}  // namespace

void RANDOMANIMALS::OnEnable() { ShowNext(); }

void RANDOMANIMALS::Start() { ShowNext(); }

void RANDOMANIMALS::ShowNext() {
    // A designer-set index outside 0..2 or a list of fewer than three is the scene's
    // fault: said, and nothing is read past the list.
    if (static_cast<int>(currentPoint.size()) < kAlternatives || index < 0 || index >= kAlternatives) {
        Debug::LogWarning(HierarchyPath() + ": RANDOMANIMALS.currentPoint has " + std::to_string(currentPoint.size()) +
                          " entries (3 needed) at index " + std::to_string(index));
        return;
    }
    Place::Show(currentPoint[static_cast<std::size_t>(index)], false);
    index = index + 1 > kAlternatives - 1 ? 0 : index + 1;
    Place::Show(currentPoint[static_cast<std::size_t>(index)], true);
}

}  // namespace fh
