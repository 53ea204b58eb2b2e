#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "render/FrameStats.h"
#include "render/gl/Gl.h"
#include "render/gl/ShaderProgram.h"
#include "render/ui/UiGeometry.h"

namespace fh::render::gl {

// Draws built UI geometry over the window, uploading font atlases as they appear.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(std::string& error);
    void Draw(const UiGeometry& ui, int width, int height, FrameStats& stats);
    // Frees the textures of atlases the font library dropped.
    void Forget(FontLibrary& fonts);

private:
    GLuint AtlasTexture(const FontLibrary::Entry& entry);

    ShaderProgram program_;
    GLint proj_ = -1, texture_ = -1;
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    size_t capacity_ = 0;
    std::unordered_map<uint64_t, GLuint> atlases_;
};

}  // namespace fh::render::gl
