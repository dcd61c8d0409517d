#pragma once
// The one place that picks the GL dialect: OpenGL 3.3 core on the desktop (through epoxy), OpenGL
// ES 3.0 in the browser (WebGL 2). The shaders are written once in the common subset of GLSL 3.30
// and GLSL ES 3.00; ShaderProgram puts the dialect's prelude in front of them.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace render::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrelude = "#version 300 es\nprecision highp float;\n";
#else
inline constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

}  // namespace render::gl
