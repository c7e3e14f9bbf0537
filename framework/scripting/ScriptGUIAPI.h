#pragma once
// The keyboard, mouse and cursor interface of skin scripts (the optional namespace "Vs::GUI").
#include "framework/scripting/ScriptCallAdapters.h"

#include <angelscript.h>

namespace Vesk::AngelScriptEngine {

// Registers in "Vs::Keyboard" the modifier-key queries IsAltKeyDown, IsShiftKeyDown, IsCmdKeyDown
// and IsCtrlKeyDown, and in "Vs::Mouse" IsButtonDown, GetXPosition, GetYPosition, the reference
// type Cursor, LoadCursor and SetCursor. The answers come from the GUI toolkit's input state and
// cursors. Run once per engine, on the engine's thread; the default namespace is "" afterwards.
void RegisterGUIScriptAPI(asIScriptEngine& engine);
// The same in the given calling mode (the library's own mode above).
void RegisterGUIScriptAPI(asIScriptEngine& engine, EScriptCallingMode mode);

} // namespace Vesk::AngelScriptEngine
