#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "render/gl/Gl.h"

namespace fh::render::gl {

// Render textures by name: what a camera with that target draws into and a raw
// image of that name shows. Each is made at its camera's pixel size and remade
// when the size changes; one no camera has drawn into for a while is freed.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets();
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    // Binds the named target for drawing at that size; false (with a message) when
    // the driver refuses the framebuffer.
    bool Bind(const std::string& name, int width, int height, uint64_t frame, std::string& error);
    // The colour texture of a name, 0 when there is none.
    GLuint Texture(std::string_view name) const;
    // Frees targets not drawn into since `frame - keepFrames`.
    void Sweep(uint64_t frame, uint64_t keepFrames);
    void Clear();
    size_t size() const { return targets_.size(); }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t lastDrawn = 0;
    };
    static bool Make(Target& t, int width, int height, std::string& error);
    static void Free(Target& t);

    std::map<std::string, Target, std::less<>> targets_;
};

}  // namespace fh::render::gl
