#pragma once
// The optional script interfaces that skin elements ask for by name (CASEngine::UseNamespace):
// each name with the function that registers it into an engine.
#include "framework/scripting/ScriptLibrary.h"

#include <span>

namespace Vesk::AngelScriptEngine {

using ScriptNamespaceRegistration = void (*)(asIScriptEngine& engine);

struct SScriptNamespace {
    const char* name;
    ScriptNamespaceRegistration registration;
};

// The product's table. Any thread.
std::span<const SScriptNamespace> GetScriptNamespaces();

} // namespace Vesk::AngelScriptEngine
