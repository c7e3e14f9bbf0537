#pragma once
// The library's string add-on, with its calls that size a string by an argument bounded.
//
// A string's resize(uint), and formatInt, formatUInt and formatFloat with their width and
// precision, ask the heap for as much as the script says in one call: formatFloat(1, "", 0,
// 2000000000) took 11.7 GB of resident memory before it returned, past every check the guarded run
// makes between statements. Here the add-on registers itself through an engine that forwards every
// registration unchanged but those four, which it routes through a check first: a call that would
// grow a string by more than script memory's room ends with the exception "Out of memory", and the
// string stays as it was. Otherwise the add-on's own function runs, as registered.
#include "framework/scripting/ScriptLibrary.h"

namespace Vesk::AngelScriptEngine {

// Registers the string add-on on engine; false when the library refused a registration or when one
// of the four calls was not registered as expected (then it would run unbounded). Set-up only.
bool RegisterBoundedStdString(asIScriptEngine& engine);

} // namespace Vesk::AngelScriptEngine
