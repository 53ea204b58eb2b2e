/*
 * Compiles a vertex and a fragment shader, links them and hands the program to the ShaderProgram
 * object, which deletes it when destroyed. Build runs Compile twice and then links; at the first
 * failing stage it deletes what it has created, puts the driver's log in `error` and returns
 * false. All of it needs a current GL context, the destructor included when a program was built.
 */
#include "render/gl/ShaderProgram.h"

#include <vector>

namespace fh::render::gl {

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still reads as an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, const char* name, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return s;
    error = std::string("shader \"") + name + "\" (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            ") does not compile: " + InfoLog(s, false);
    glDeleteShader(s);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

bool ShaderProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks attached shaders for deletion; they go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string("shader \"") + name + "\" does not link: " + InfoLog(p, true);
        glDeleteProgram(p);
        return false;
    }
    // The earlier program is replaced only after the new one has linked, so a failed rebuild
    // leaves it usable. Uniform locations taken from it must be looked up again.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

}  // namespace fh::render::gl
