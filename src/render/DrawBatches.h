#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "render/Matrix.h"

namespace fh::render {

// Per-instance data of a mesh drawing: the object's placement (the top three rows
// of its world matrix) and its material's colour.
struct Instance {
    float row0[4], row1[4], row2[4];
    float color[4];

    static Instance Of(const Mat4& world, Color c);
};

// One draw call: `count` instances of one mesh, from `first` in instances().
struct Batch {
    const void* mesh = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    float nearest = 0;  // the nearest its instances come to the eye
};

// The drawings of one view, grouped so each mesh is one instanced draw call:
// opaque ones by mesh (and within it by material, so equal looks stay together),
// the calls nearest first so hidden surfaces fail the depth test before they are
// shaded; see-through ones from far to near (their blending needs that order),
// where a run of the same mesh still shares a call. Every vector is kept between
// frames.
class DrawBatches {
public:
    void Clear();
    // `mesh` is whatever the drawing side knows a mesh by; `distance` from the eye
    // to its middle, `nearest` to its nearest side.
    void Add(const void* mesh, const Instance& instance, float distance, float nearest);
    // Sorts and groups what was added since Clear.
    void Build();

    const std::vector<Instance>& instances() const { return instances_; }
    const std::vector<Batch>& opaque() const { return opaque_; }
    const std::vector<Batch>& transparent() const { return transparent_; }
    size_t size() const { return items_.size(); }

private:
    struct Item {
        const void* mesh;
        uint64_t material;
        float distance;
        float nearest;
        uint32_t order;
        bool transparent;
        Instance instance;
    };
    void Emit(std::vector<Batch>& out, size_t from, size_t to);

    std::vector<Item> items_;
    std::vector<Instance> instances_;
    std::vector<Batch> opaque_;
    std::vector<Batch> transparent_;
};

}  // namespace fh::render
