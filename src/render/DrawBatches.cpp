#include "render/DrawBatches.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace fh::render {

namespace {

// Colours quantised to 8 bits a channel: materials that look the same group.
uint64_t MaterialKey(const float c[4]) {
    uint64_t key = 0;
    for (int i = 0; i < 4; ++i) {
        float v = std::clamp(c[i], 0.0f, 1.0f);
        key = key << 8 | static_cast<uint64_t>(std::lround(v * 255.0f));
    }
    return key;
}

}  // namespace

Instance Instance::Of(const Mat4& w, Color c) {
    Instance i{};
    for (int col = 0; col < 4; ++col) {
        i.row0[col] = w.at(0, col);
        i.row1[col] = w.at(1, col);
        i.row2[col] = w.at(2, col);
    }
    i.color[0] = c.r;
    i.color[1] = c.g;
    i.color[2] = c.b;
    i.color[3] = c.a;
    return i;
}

void DrawBatches::Clear() {
    items_.clear();
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
}

void DrawBatches::Add(const void* mesh, const Instance& instance, float distance, float nearest) {
    bool see = instance.color[3] < 0.999f;
    items_.push_back(
        {mesh, MaterialKey(instance.color), distance, nearest, static_cast<uint32_t>(items_.size()), see, instance});
}

void DrawBatches::Build() {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    // Opaque first by mesh and material; then see-through ones far to near, with
    // the order they came in deciding ties so the picture does not flicker.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (!a.transparent) {
            if (a.mesh != b.mesh) return std::less<const void*>()(a.mesh, b.mesh);
            if (a.material != b.material) return a.material < b.material;
            return a.order < b.order;
        }
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    size_t runStart = 0;
    for (size_t i = 0; i <= items_.size(); ++i) {
        bool ends = i == items_.size() || items_[i].mesh != items_[runStart].mesh ||
                    items_[i].transparent != items_[runStart].transparent;
        if (!ends) continue;
        if (i > runStart) Emit(items_[runStart].transparent ? transparent_ : opaque_, runStart, i);
        runStart = i;
    }
    // Insertion: the calls are few, and a library sort might want scratch memory.
    for (size_t i = 1; i < opaque_.size(); ++i)
        for (size_t k = i; k > 0 && opaque_[k].nearest < opaque_[k - 1].nearest; --k) std::swap(opaque_[k], opaque_[k - 1]);
}

void DrawBatches::Emit(std::vector<Batch>& out, size_t from, size_t to) {
    Batch b{items_[from].mesh, static_cast<uint32_t>(instances_.size()), static_cast<uint32_t>(to - from),
            items_[from].nearest};
    for (size_t i = from; i < to; ++i) {
        instances_.push_back(items_[i].instance);
        b.nearest = std::min(b.nearest, items_[i].nearest);
    }
    out.push_back(b);
}

}  // namespace fh::render
