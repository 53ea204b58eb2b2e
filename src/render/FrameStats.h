#pragma once
#include <cstdint>

namespace fh::render {

// What one drawn frame cost the GPU side: counted as it is submitted.
struct FrameStats {
    int drawCalls = 0;
    int64_t triangles = 0;
    int uploads = 0;    // meshes sent to the GPU this frame
    int instances = 0;  // mesh drawings, shadow ones included
    int cameras = 0;

    void Reset() { *this = {}; }
};

}  // namespace fh::render
