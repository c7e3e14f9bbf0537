#pragma once
// The library's array add-on, with its factories handing back only arrays they made whole.
//
// When script memory refuses the buffer of an array being made, the add-on's factory sets the
// exception "Out of memory" but still hands back the array it made without a buffer. The library
// then holds a returned object it does not clean up as it should: a script that caught the
// exception (`try { array<int> a(100000000); } catch {}`) ended the process at the library's
// assertion, and each refusal a script caught before a later exception leaked the array. Here the
// add-on registers itself through an engine that forwards every registration unchanged but its
// factories, which go through a function that frees such an array and hands back none, as the
// library expects of a factory that raised an exception.
#include "framework/scripting/ScriptLibrary.h"

namespace Vesk::AngelScriptEngine {

// Registers the array add-on on engine, as the default array type; false when the library refused
// a registration or when one of its factories was not registered as expected. Set-up only.
bool RegisterGuardedScriptArray(asIScriptEngine& engine);

} // namespace Vesk::AngelScriptEngine
