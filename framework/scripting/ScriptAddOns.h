#pragma once
// The registration functions of the script interfaces every engine gets, in the order Init calls
// them. Each returns false when the library refused a registration.
#include "framework/scripting/ScriptLibrary.h"

#include <cstddef>

namespace Vesk::AngelScriptEngine {

// The library's add-ons: string, arrays, string utilities, math, date-time, file and file system
// (refusing every use without machine access), ref, any, dictionary, throw/getExceptionInfo.
bool RegisterLibraryAddOns(asIScriptEngine& engine, bool machineAccess);
// XmlNode and the XML functions.
bool RegisterScriptXml(asIScriptEngine& engine);
// The XmlNode objects of an engine alive now, each with its dictionary of attributes. Any thread.
std::size_t CountLiveXmlNodes(const asIScriptEngine& engine);
// The namespace utf8.
bool RegisterScriptUTF8(asIScriptEngine& engine);
// The type StopWatch.
bool RegisterScriptStopWatch(asIScriptEngine& engine);
// print, rand, system, bytecode, exec, compile, eval, compileEval; false when compileEval failed.
bool RegisterScriptBaseFunctions(asIScriptEngine& engine);

} // namespace Vesk::AngelScriptEngine
