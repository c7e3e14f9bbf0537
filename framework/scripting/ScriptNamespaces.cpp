#include "framework/scripting/ScriptNamespaces.h"

#include "framework/scripting/ScriptGraphicsAPI.h"
#include "framework/scripting/ScriptOpenGLAPI.h"

#include <array>

namespace Vesk::AngelScriptEngine {
namespace {

void RegisterGraphics(asIScriptEngine& engine)
{
    RegisterScriptGraphicsAPI(engine);
}

void RegisterOpenGL(asIScriptEngine& engine)
{
    RegisterScriptOpenGLAPI(engine);
}

// One entry per optional interface, each with its registration function: "Vs::Graphics" (drawing)
// and "OpenGL" (OpenGL 1.1); "Vs::GUI" (keyboard, mouse and cursors) joins them with its interface.
constexpr std::array kNamespaces{
    SScriptNamespace{"Vs::Graphics", &RegisterGraphics},
    SScriptNamespace{"OpenGL", &RegisterOpenGL},
};

} // namespace

std::span<const SScriptNamespace> GetScriptNamespaces()
{
    return kNamespaces;
}

} // namespace Vesk::AngelScriptEngine
