#pragma once

#include "framework/scripting/ScriptCallAdapters.h"

#include <angelscript.h>

namespace Vesk::AngelScriptEngine {

// Registers the two-dimensional drawing interface of scripts in the namespace "Vs::Graphics":
// its enumerations, the value types XYCoordinates and Rectangle, Bitmap, Context and the parts of a
// context, the patterns, and the global functions LoadImageFile, SaveImageFile, CreateBitmap and
// GetCurrentContext. Run once per engine, on the engine's thread; the default namespace is ""
// afterwards. The engine needs the standard string type and PROPERTY_ACCESSOR_MODE 2.
// SaveImageFile writes only while the engine's file-access switch is on (ScriptAccess.h).
void RegisterScriptGraphicsAPI(asIScriptEngine& engine);
// The same in the given calling mode (the library's own mode above).
void RegisterScriptGraphicsAPI(asIScriptEngine& engine, EScriptCallingMode mode);

} // namespace Vesk::AngelScriptEngine
