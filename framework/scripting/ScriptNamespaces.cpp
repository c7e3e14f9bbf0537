#include "framework/scripting/ScriptNamespaces.h"

#include <array>

namespace Vesk::AngelScriptEngine {
namespace {

// One entry per optional interface: "Vs::Graphics" (drawing), "OpenGL" (OpenGL 1.1) and
// "Vs::GUI" (keyboard, mouse and cursors), each with its registration function, as those
// interfaces are added to the library.
constexpr std::array<SScriptNamespace, 0> kNamespaces{};

} // namespace

std::span<const SScriptNamespace> GetScriptNamespaces()
{
    return kNamespaces;
}

} // namespace Vesk::AngelScriptEngine
