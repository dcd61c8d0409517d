#pragma once
// A linked GLSL program. Sources carry no #version line: the GL dialect's prelude goes first.
// Compile and link errors throw with the driver's log, so a broken shader stops the game at
// start-up with the reason instead of drawing nothing. Uniform locations are looked up once.

#include "app/render/gl/gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/math.h"

namespace render::gl {

class ShaderProgram {
public:
    ShaderProgram(const char* vertexSource, const char* fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    [[nodiscard]] GLint Uniform(const char* name) const;

    void Set(const char* name, const engine::Matrix4& m) const;
    void Set(const char* name, engine::Vector3 v) const;
    void Set(const char* name, engine::Vector4 v) const;
    void Set(const char* name, float v) const;
    void Set(const char* name, int v) const;

private:
    GLuint program_ = 0;
    mutable std::unordered_map<std::string_view, GLint> uniforms_;
};

}  // namespace render::gl
