#pragma once
// A linked GLSL program. Sources are written once, in the common subset of
// GLSL 3.30 core and GLSL ES 3.00; the version line is chosen for the
// context, so the same shaders serve desktop GL and a GLES 3 port.

#include "platform/backend/sdl/GlApi.h"

#include <string>

namespace engine {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false (with the driver's message logged) on failure.
    bool build(const char* name, const char* vertexBody, const char* fragmentBody);
    void use() const { glUseProgram(program_); }
    GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    bool valid() const { return program_ != 0; }

private:
    GLuint program_ = 0;
};

} // namespace engine
