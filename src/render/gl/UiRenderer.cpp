/*
 * Draws a frame's UI triangles in one pass: the vertices go up in a single buffer, then each
 * command draws its range of them with the texture its mode asks for. Init must succeed before
 * Draw, since it builds the program, the vertex layout and the white fallback texture. Font
 * atlases are uploaded the first time a command uses them and kept by entry id until Forget or the
 * destructor frees them.
 */
#include "render/gl/UiRenderer.h"

#include <algorithm>
#include <cstddef>

#include "render/Matrix.h"
#include "render/gl/Shaders.h"

namespace fh::render::gl {

namespace {
// Describes one float attribute of UiVertex, `offset` bytes into it. GL records the buffer bound
// at this moment in the bound vertex array, so both must be bound before the call.
void Attrib(GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offset));
}
}  // namespace

UiRenderer::~UiRenderer() {
    for (auto& [id, tex] : atlases_) glDeleteTextures(1, &tex);
    if (white_) glDeleteTextures(1, &white_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::Init(std::string& error) {
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, error)) return false;
    proj_ = program_.Uniform("uProj");
    texture_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    Attrib(0, 2, offsetof(UiVertex, x));
    Attrib(1, 2, offsetof(UiVertex, u));
    Attrib(2, 4, offsetof(UiVertex, r));
    Attrib(3, 2, offsetof(UiVertex, lx));
    Attrib(4, 3, offsetof(UiVertex, hw));
    Attrib(5, 1, offsetof(UiVertex, mode));
    glBindVertexArray(0);
    // Shapes sample nothing, but a sampler must still have something bound.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with a single level the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

GLuint UiRenderer::AtlasTexture(const FontLibrary::Entry& entry) {
    // The 0 is a placeholder that glGenTextures overwrites through the iterator, so a new id needs
    // just one lookup.
    auto [it, added] = atlases_.try_emplace(entry.id, 0);
    if (!added) return it->second;
    const GlyphAtlas& a = entry.atlas;
    glGenTextures(1, &it->second);
    glBindTexture(GL_TEXTURE_2D, it->second);
    // Atlas rows are one byte per pixel with no padding. Under the default alignment of 4 a row of
    // 101 pixels would be read as 104 bytes and the glyphs would come out slanted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, a.width(), a.height(), 0, GL_RED, GL_UNSIGNED_BYTE, a.bitmap().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return it->second;
}

// A dropped atlas that was never drawn has no texture and is passed over. The list is emptied at
// the end, so each id is handled once.
void UiRenderer::Forget(FontLibrary& fonts) {
    for (uint64_t id : fonts.dropped()) {
        auto it = atlases_.find(id);
        if (it == atlases_.end()) continue;
        glDeleteTextures(1, &it->second);
        atlases_.erase(it);
    }
    fonts.dropped().clear();
}

void UiRenderer::Draw(const UiGeometry& ui, int width, int height, FrameStats& stats) {
    const auto& verts = ui.vertices();
    if (verts.empty()) return;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha takes the source at full weight so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5
    // * 0.5 = 0.75, where weighting by source alpha would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    Mat4 proj = Mat4::Ortho2D(static_cast<float>(width), static_cast<float>(height));
    glUniformMatrix4fv(proj_, 1, GL_FALSE, proj.data());
    glUniform1i(texture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = verts.size() * sizeof(UiVertex);
    // The buffer never shrinks. Passing null gives it new storage, so the driver need not wait for
    // draws still reading the old contents.
    capacity_ = std::max(capacity_, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    for (const UiCommand& c : ui.commands()) {
        if (!c.count) continue;
        GLuint tex = white_;
        if (c.mode == UiMode::Glyphs && c.atlas) tex = AtlasTexture(*c.atlas);
        if (c.mode == UiMode::Picture && c.texture) tex = c.texture;
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
        stats.drawCalls += 1;
        stats.triangles += c.count / 3;
    }
    glBindVertexArray(0);
    // Depth writes come back on because a masked depth buffer would also ignore glClear. The depth
    // test stays off for whoever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace fh::render::gl
