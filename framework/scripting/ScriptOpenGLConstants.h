#pragma once

#include <cstdint>
#include <span>

namespace Vesk::AngelScriptEngine {

// One OpenGL constant as scripts see it: a read-only global of the type GLbitfield (the attribute
// mask bits) or GLenum (everything else), bound to the value held here.
struct ScriptGLConstant {
    const char* name;
    std::uint32_t value;
    bool bitfield;
};

// The 572 constants in registration order: the version flag, the OpenGL 1.1 enumerants, the
// extension flags and names of the vertex-array, BGRA and paletted-texture extensions, and the two
// OpenGL 1.0 names GL_LOGIC_OP and GL_TEXTURE_COMPONENTS. Static storage, read-only.
[[nodiscard]] std::span<const ScriptGLConstant> GetScriptGLConstants();

} // namespace Vesk::AngelScriptEngine
