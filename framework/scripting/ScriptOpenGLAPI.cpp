/*
 * Fills a script engine with the OpenGL type names, constants and functions, in that order. The
 * one-argument overload picks the library's calling mode and forwards to the other, which does the
 * work. Only the functions go through the registrar and depend on that mode; types and constants
 * go straight to the engine.
 */
#include "framework/scripting/ScriptOpenGLAPI.h"

#include "framework/scripting/ScriptOpenGLConstants.h"
#include "framework/scripting/ScriptOpenGLFunctions.h"

#include <cstdint>
#include <string>

namespace Vesk::AngelScriptEngine {

namespace {

struct TypeAlias {
    const char* name;
    const char* type;
};

constexpr TypeAlias kTypeAliases[] = {
    {"GLenum", "uint"},   {"GLboolean", "uint8"}, {"GLbitfield", "uint"}, {"GLbyte", "int8"},     {"GLshort", "int16"},
    {"GLint", "int"},     {"GLsizei", "int"},     {"GLubyte", "uint8"},   {"GLushort", "uint16"}, {"GLuint", "uint"},
    {"GLfloat", "float"}, {"GLclampf", "float"},  {"GLdouble", "double"}, {"GLclampd", "double"},
};

void RegisterTypeAliases(asIScriptEngine& engine)
{
    for (const TypeAlias& alias : kTypeAliases)
        engine.RegisterTypedef(alias.name, alias.type);
}

void RegisterConstants(asIScriptEngine& engine)
{
    std::string declaration;
    // The engine keeps the address and not a copy, so the loop takes references into the static
    // table.
    for (const ScriptGLConstant& constant : GetScriptGLConstants()) {
        declaration = constant.bitfield ? "const GLbitfield " : "const GLenum ";
        declaration += constant.name;
        // Declared const: the script never writes through the address.
        engine.RegisterGlobalProperty(declaration.c_str(), const_cast<std::uint32_t*>(&constant.value));
    }
}

} // namespace

void RegisterScriptOpenGLAPI(asIScriptEngine& engine)
{
    RegisterScriptOpenGLAPI(engine, GetLibraryCallingMode());
}

void RegisterScriptOpenGLAPI(asIScriptEngine& engine, EScriptCallingMode mode)
{
    // Comes first because the later declarations spell their types GLenum, GLbitfield or
    // array<GLfloat>.
    RegisterTypeAliases(engine);
    RegisterConstants(engine);
    CScriptRegistrar registrar(engine, mode);
    RegisterPlainGLFunctions(registrar);
    RegisterGLArrayFunctions(registrar);
}

} // namespace Vesk::AngelScriptEngine
