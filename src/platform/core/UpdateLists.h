#pragma once
#include <cstddef>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fh {

class Component;

// The per-frame lists: one per hook, grouped by component type so that a frame
// makes runs of calls to the same override. Only enabled components of active
// objects are listed. Removal leaves a hole that is compacted after the run, so a
// hook may enable, disable or destroy anything while the list is walked; a
// component added during a run waits for the next one, whatever its type: the run
// walks the buckets and lengths it found when it started.
class UpdateLists {
public:
    enum Hook { kFixed = 0, kUpdate = 1, kLate = 2, kHookCount = 3 };

    void Add(Component* c, Hook hook);
    void Remove(Component* c, Hook hook);
    size_t Count(Hook hook) const;

    template <class F>
    void Run(Hook hook, F&& call) {
        auto& buckets = buckets_[hook];
        // The snapshot of this run sits at the end of the hook's buffer (a nested run
        // stacks its own after it); the buffer keeps its capacity between frames.
        auto& lengths = lengths_[hook];
        const size_t base = lengths.size();
        const size_t bucketCount = buckets.size();
        for (size_t b = 0; b < bucketCount; ++b) lengths.push_back(buckets[b].items.size());
        ++running_[hook];
        for (size_t b = 0; b < bucketCount; ++b) {
            const size_t n = lengths[base + b];
            for (size_t i = 0; i < n; ++i) {
                Component* c = buckets[b].items[i];
                if (c) call(c);
            }
        }
        --running_[hook];
        lengths.resize(base);
        if (running_[hook] == 0 && holes_[hook] > 0) Compact(hook);
    }

private:
    struct Bucket {
        std::type_index type;
        std::vector<Component*> items;
    };
    void Compact(Hook hook);

    std::vector<Bucket> buckets_[kHookCount];
    std::unordered_map<std::type_index, int> bucketOf_[kHookCount];
    std::vector<size_t> lengths_[kHookCount];  // bucket lengths when each running run began
    size_t holes_[kHookCount] = {0, 0, 0};
    int running_[kHookCount] = {0, 0, 0};
};

}  // namespace fh
