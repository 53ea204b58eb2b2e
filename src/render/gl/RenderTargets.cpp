/*
 * Keeps named framebuffers, each with a colour texture and a depth buffer, for drawing in one pass
 * and showing in another. Bind makes or remakes a target and stamps it with the frame number,
 * Texture looks up its colour, and Sweep frees those whose stamp has grown old.
 */
#include "render/gl/RenderTargets.h"

namespace fh::render::gl {

RenderTargets::~RenderTargets() { Clear(); }

// Starts by freeing what the target held, so a resize gives it new GL names; a texture id from
// before it must not be kept. The size is recorded only on success.
bool RenderTargets::Make(Target& t, int width, int height, std::string& error) {
    Free(t);
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null pixels reserve storage with undefined contents, so whoever binds the target has to
    // clear it before its texture is shown.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "render texture of " + std::to_string(width) + "x" + std::to_string(height) +
                " refused by the driver (status " + std::to_string(status) + ")";
        Free(t);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    t.width = width;
    t.height = height;
    return true;
}

void RenderTargets::Free(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.color) glDeleteTextures(1, &t.color);
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

bool RenderTargets::Bind(const std::string& name, int width, int height, uint64_t frame, std::string& error) {
    auto it = targets_.find(name);
    if (it == targets_.end()) it = targets_.emplace(name, Target{}).first;
    Target& t = it->second;
    // The fbo test catches an entry just added, even if the size asked for equals its initial 0 by
    // 0. A failed Make drops the entry, so Texture then returns 0 for that name.
    if ((t.width != width || t.height != height || !t.fbo) && !Make(t, width, height, error)) {
        targets_.erase(it);
        return false;
    }
    t.lastDrawn = frame;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glViewport(0, 0, width, height);
    return true;
}

GLuint RenderTargets::Texture(std::string_view name) const {
    auto it = targets_.find(name);
    return it == targets_.end() ? 0 : it->second.color;
}

void RenderTargets::Sweep(uint64_t frame, uint64_t keepFrames) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        // With keepFrames 60, a target last drawn at frame 100 survives frame 160 (160 < 160 is
        // false) and goes at 161.
        if (frame > keepFrames && it->second.lastDrawn + keepFrames < frame) {
            Free(it->second);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
}

void RenderTargets::Clear() {
    for (auto& [name, t] : targets_) Free(t);
    targets_.clear();
}

}  // namespace fh::render::gl
