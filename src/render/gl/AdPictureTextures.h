#pragma once
#include <map>
#include <string>
#include <string_view>

#include "render/gl/Gl.h"

namespace fh::render::gl {

// The pictures of native ads, shown by raw images named "ad:<what it shows>". The
// ad network draws its own pictures, so each is made here from its name the first
// time it is asked for and kept; names are few (icon, logo, a handful of images),
// and past kMaxPictures nothing new is made.
class AdPictureTextures {
public:
    static constexpr std::string_view kPrefix = "ad:";
    static constexpr size_t kMaxPictures = 64;

    AdPictureTextures() = default;
    ~AdPictureTextures();
    AdPictureTextures(const AdPictureTextures&) = delete;
    AdPictureTextures& operator=(const AdPictureTextures&) = delete;

    // The texture for an "ad:" name; 0 for any other name.
    GLuint Texture(std::string_view name);

private:
    std::map<std::string, GLuint, std::less<>> textures_;
};

}  // namespace fh::render::gl
