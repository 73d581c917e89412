// A linked GLSL program with the vertex layout of `QuadVertex`. Sources are written for
// GLSL ES 1.00 and desktop GLSL 1.10 alike: no version line, precision only under GL_ES.
#pragma once

#include "render/GL.h"

#include <string>

namespace kite {

class ShaderProgram {
public:
    // Attribute locations, bound before linking.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kTexCoord = 1;
    static constexpr GLuint kColor = 2;

    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // `defines` go in front of both sources (such as "#define TEXTURED 1\n").
    bool build(const std::string& defines, const char* vertexSource, const char* fragmentSource,
               std::string* error);
    GLuint getName() const { return m_program; }
    // -1 when the program has no such uniform.
    GLint getUniform(const char* name) const { return glGetUniformLocation(m_program, name); }

private:
    GLuint m_program = 0;
};

} // namespace kite
