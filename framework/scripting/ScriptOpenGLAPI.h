#pragma once

#include "framework/scripting/ScriptCallAdapters.h"

#include <angelscript.h>

namespace Vesk::AngelScriptEngine {

// Registers the fixed-function OpenGL 1.1 interface of scripts in the engine's default namespace:
// the OpenGL type names, 572 constants, the 183 functions of plain numbers and four lighting and
// material functions that take script arrays. The calls reach the OpenGL context current on the
// calling thread. Run once per engine, on the engine's thread; the engine needs the script array
// type (and ALLOW_UNSAFE_REFERENCES for the array functions' const references).
void RegisterScriptOpenGLAPI(asIScriptEngine& engine);
// The same in the given calling mode (the library's own mode above).
void RegisterScriptOpenGLAPI(asIScriptEngine& engine, EScriptCallingMode mode);

} // namespace Vesk::AngelScriptEngine
