/*
 * Builds the error line for an out-of-range array index, giving the owner's path, the field, the
 * index and the array's size.
 */
#include "level/DesignerArrays.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace fh {

void ReportMissingEntry(const Component& owner, std::string_view field, long long index, std::size_t size) {
    Debug::LogError(owner.HierarchyPath() + ": " + std::string(field) + "[" + std::to_string(index) + "] is missing (" +
                    std::to_string(size) + " entries)");
}

}  // namespace fh
