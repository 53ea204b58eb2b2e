/*
 * Turns names such as "ad:icon" into GL textures, generating each picture on the first request and
 * answering later ones from textures_. The map owns the textures until the destructor deletes
 * them, which needs the GL context to be still current.
 */
#include "render/gl/AdPictureTextures.h"

#include "platform/services/ads/AdPicture.h"

namespace fh::render::gl {

namespace {

constexpr int kSide = 64;  // pixels; the element stretches it

GLuint Upload(const AdPicture& picture) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // No mipmaps are uploaded, so the minifying filter above must be one that does without them,
    // or the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

AdPictureTextures::~AdPictureTextures() {
    for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
}

GLuint AdPictureTextures::Texture(std::string_view name) {
    if (!name.starts_with(kPrefix)) return 0;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    // Checked after the lookup, so pictures already made are still found once the map is full.
    if (textures_.size() >= kMaxPictures) return 0;
    const std::string_view label = name.substr(kPrefix.size());
    AdPicture picture = AdPicture::Generate(label, kSide, kSide, std::string(label));
    // The upload reads 64 * 64 * 4 = 16384 bytes from the pixels, so any other size is turned
    // away.
    if (picture.empty() || picture.rgba.size() != static_cast<size_t>(kSide) * kSide * 4) return 0;
    GLuint texture = Upload(picture);
    textures_.emplace(std::string(name), texture);
    return texture;
}

}  // namespace fh::render::gl
