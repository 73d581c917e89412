// Compiles and links the backend's programs, reporting the driver's log on failure.
#include "render/ShaderProgram.h"

#include <vector>

namespace kite {

namespace {

// Turns a vertex and a fragment source into a linked program owned by the object. `build` compiles
// each stage with `compile`, links them, and replaces the held program only when everything has
// succeeded, so a failed rebuild leaves the previous one in use. Building and destroying both need
// the GL context current.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating null, so 1 means an empty log.
    if (length <= 1)
        return "(no log)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

// Returns a shader that the caller must delete, or 0 after deleting the failed one.
GLuint compile(GLenum type, const std::string& defines, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    // GL joins both strings into one source. `defines` therefore has to end in a newline, or its
    // last line would run into the first line of the source.
    const char* parts[2] = {defines.c_str(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    if (error)
        *error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                 " shader does not compile: " + infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram() {
    if (m_program)
        glDeleteProgram(m_program);
}

bool ShaderProgram::build(const std::string& defines, const char* vertexSource, const char* fragmentSource,
                          std::string* error) {
    GLuint vertex = compile(GL_VERTEX_SHADER, defines, vertexSource, error);
    if (!vertex)
        return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER, defines, fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect at the next link; made after glLinkProgram, they would leave this link
    // to choose its own locations.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // The program keeps the shaders it needs.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error)
            *error = "program does not link: " + infoLog(program, true);
        glDeleteProgram(program);
        return false;
    }
    if (m_program)
        glDeleteProgram(m_program);
    m_program = program;
    return true;
}

} // namespace kite
