#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace fh {

class Component;

// Error line for an index a designer array does not have, naming the component's
// object and the field: "Level/GameManager: GameManager.Levelstart[7] is missing (5 entries)".
void ReportMissingEntry(const Component& owner, std::string_view field, long long index, std::size_t size);

// Entry `index` of a designer array of objects: null for an unset or destroyed
// entry, and null with an error line for an index outside the array.
template <class T>
T* EntryAt(const std::vector<Ref<T>>& array, long long index, const Component& owner, std::string_view field) {
    if (index < 0 || index >= static_cast<long long>(array.size())) {
        ReportMissingEntry(owner, field, index, array.size());
        return nullptr;
    }
    return array[static_cast<std::size_t>(index)].get();
}

// Entry `index` of a designer list of values (prices, materials): null with an
// error line for an index outside the list.
template <class T>
const T* ItemAt(const std::vector<T>& list, long long index, const Component& owner, std::string_view field) {
    if (index < 0 || index >= static_cast<long long>(list.size())) {
        ReportMissingEntry(owner, field, index, list.size());
        return nullptr;
    }
    return &list[static_cast<std::size_t>(index)];
}

}  // namespace fh
