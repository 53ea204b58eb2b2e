#pragma once
#include <string>

#include "render/gl/Gl.h"

namespace fh::render::gl {

// A linked vertex + fragment program. Compile and link errors come back as text.
class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace fh::render::gl
