/*
 * Compiles a vertex and a fragment body under a version line picked from the running context,
 * links them and keeps the program. Shader objects are temporary: build() deletes them on success
 * and failure alike. A GL context must be current from build() to the destructor.
 */
#include "platform/backend/sdl/GlShader.h"

#include "platform/core/Log.h"

namespace engine {

namespace {

// GLSL ES has no default float precision in fragment shaders, so the ES header sets one.
const char* versionLine() {
    return desktopGl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

GLuint compile(GLenum kind, const char* name, const char* body) {
    const GLuint shader = glCreateShader(kind);
    const char* parts[] = {versionLine(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetShaderInfoLog(shader, sizeof message, nullptr, message);
        Log::error("Shader '{}' does not compile: {}", name, message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::build(const char* name, const char* vertexBody, const char* fragmentBody) {
    const GLuint vs = compile(GL_VERTEX_SHADER, name, vertexBody);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, name, fragmentBody);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[2048] = {};
        glGetProgramInfoLog(program, sizeof message, nullptr, message);
        Log::error("Shader '{}' does not link: {}", name, message);
        glDeleteProgram(program);
        return false;
    }
    // The old program is given up only after the new one links, so a failed rebuild leaves the
    // shader as it was.
    if (program_) glDeleteProgram(program_);
    program_ = program;
    return true;
}

} // namespace engine
