/*
 * Stores each component's bucket and slot in its own life record, so Remove blanks the entry
 * without a search or a shift, and Compact later closes the gaps and rewrites the slots.
 */
#include "platform/core/UpdateLists.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/Component.h"

namespace fh {

void UpdateLists::Add(Component* c, Hook hook) {
    auto& life = c->life();
    if (life.listSlots[hook] >= 0) return;
    std::type_index type(typeid(*c));
    // The size is read before the push, so a new type maps to the index its bucket is about to
    // take.
    auto [it, inserted] = bucketOf_[hook].try_emplace(type, static_cast<int>(buckets_[hook].size()));
    if (inserted) buckets_[hook].push_back(Bucket{type, {}});
    auto& items = buckets_[hook][it->second].items;
    life.bucket[hook] = it->second;
    life.listSlots[hook] = static_cast<int>(items.size());
    items.push_back(c);
}

void UpdateLists::Remove(Component* c, Hook hook) {
    auto& life = c->life();
    int slot = life.listSlots[hook];
    if (slot < 0) return;
    auto& items = buckets_[hook][life.bucket[hook]].items;
    items[slot] = nullptr;
    life.listSlots[hook] = -1;
    ++holes_[hook];
}

size_t UpdateLists::Count(Hook hook) const {
    size_t n = 0;
    for (auto& b : buckets_[hook])
        n += std::count_if(b.items.begin(), b.items.end(), [](Component* c) { return c != nullptr; });
    return n;
}

void UpdateLists::Compact(Hook hook) {
    for (auto& b : buckets_[hook]) {
        size_t out = 0;
        for (size_t i = 0; i < b.items.size(); ++i) {
            Component* c = b.items[i];
            if (!c) continue;
            // With [A, null, B], B moves from slot 2 to 1; its record must follow, or a later
            // Remove would blank the wrong entry.
            c->life().listSlots[hook] = static_cast<int>(out);
            b.items[out++] = c;
        }
        b.items.resize(out);
    }
    holes_[hook] = 0;
}

}  // namespace fh
