#include "framework/scripting/ScriptNamespaces.h"

#include "framework/scripting/ScriptGUIAPI.h"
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

void RegisterGUI(asIScriptEngine& engine)
{
    RegisterGUIScriptAPI(engine);
}

// One entry per optional interface, each with its registration function: "Vs::Graphics" (drawing),
// "OpenGL" (OpenGL 1.1) and "Vs::GUI" (keyboard, mouse and cursors).
constexpr std::array kNamespaces{
    SScriptNamespace{"Vs::Graphics", &RegisterGraphics},
    SScriptNamespace{"OpenGL", &RegisterOpenGL},
    SScriptNamespace{"Vs::GUI", &RegisterGUI},
};

} // namespace

std::span<const SScriptNamespace> GetScriptNamespaces()
{
    return kNamespaces;
}

} // namespace Vesk::AngelScriptEngine
