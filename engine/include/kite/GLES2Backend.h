// The drawing backend over OpenGL ES 2.0. Its shaders also build as desktop GLSL 1.10,
// so a desktop GL 2.1 context serves as well. It needs only a current context: how the
// context was made (EGL headless, a window) is the host's business.
#pragma once

#include "kite/Renderer.h"

#include <memory>
#include <string>

namespace kite {

// Call with the context current and the framebuffer to draw into bound (its stencil
// bits decide how deep stencil clips nest). Every frame draws into the framebuffer
// bound at that time. Returns nullptr, with `error` set, when no context is current or
// a shader does not build. Destroy it while the context is still current.
std::unique_ptr<RenderBackend> createGLES2Backend(std::string* error = nullptr);

} // namespace kite
