/*
 * Builds a GL program from two sources and sets its uniforms by name. The constructor compiles
 * both stages, links them and throws if a step fails, so a constructed object holds a linked
 * program. The Set overloads go through Uniform, which caches locations, and write to the program
 * currently in use, so Use must come first.
 */
#include "app/render/gl/shader_program.h"

#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace render::gl {
namespace {

GLuint Compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    // GL joins the two strings in order; #version has to come before any other code in the joined
    // source.
    const char* parts[] = {kShaderPrelude, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the text terminated even when the driver reports a log length of 0.
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.data());
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // An attached shader is only marked for deletion here and goes away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length) + 1, '\0');
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    // The destructor does not run when a constructor throws, so the program is released here.
    glDeleteProgram(program_);
    throw std::runtime_error(std::string("shader program does not link: ") + log.data());
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program_); }

GLint ShaderProgram::Uniform(const char* name) const {
    // The map keeps a view of the name, not a copy, so the characters must outlive this object, as
    // string literals do. A name the program lacks is cached as -1, which the glUniform calls
    // ignore.
    auto [it, added] = uniforms_.try_emplace(name, -1);
    if (added) it->second = glGetUniformLocation(program_, name);
    return it->second;
}

void ShaderProgram::Set(const char* name, const engine::Matrix4& m) const {
    // GL_FALSE means no transpose: glm stores matrices by column, as GL expects.
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}
void ShaderProgram::Set(const char* name, engine::Vector3 v) const { glUniform3f(Uniform(name), v.x, v.y, v.z); }
void ShaderProgram::Set(const char* name, engine::Vector4 v) const { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
void ShaderProgram::Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }
void ShaderProgram::Set(const char* name, int v) const { glUniform1i(Uniform(name), v); }

}  // namespace render::gl
