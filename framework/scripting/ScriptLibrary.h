#pragma once
// The script library and its add-ons as this library includes them, with the few names every
// script add-on of ours shares: the calling-convention choice and the engine's user data slots.
#include <angelscript.h>

namespace Vesk::AngelScriptEngine {

// The library's registration macros (asFUNCTION, asMETHOD, asOFFSET) name its types unqualified.
using namespace AngelScript;

// True when the library was built without native calls: every function is then registered
// through a generic wrapper (same behaviour).
bool UseGenericCalls();

// User data slots of the engine, context and object types (the add-ons of the library use 1000-1999).
inline constexpr AngelScript::asPWORD kEngineUserData = 0x4C4D4201;         // the CASEngine
inline constexpr AngelScript::asPWORD kThreadRegistryUserData = 0x4C4D4202; // the script threads
inline constexpr AngelScript::asPWORD kChildArrayTypeUserData = 0x4C4D4203; // XmlNode's array of children
inline constexpr AngelScript::asPWORD kLiveNodesUserData = 0x4C4D4204;      // the live XmlNodes
inline constexpr AngelScript::asPWORD kStringBoundsUserData = 0x4C4D4205;   // the string add-on's calls
inline constexpr AngelScript::asPWORD kArrayFactoriesUserData = 0x4C4D4206; // the array add-on's factories
inline constexpr AngelScript::asPWORD kThreadContextUserData = 550;         // the thread a context runs

// A new T kept in the engine's user data slot kSlot, deleted with the engine. Set-up only.
template <typename T, asPWORD kSlot>
T& KeepInEngine(asIScriptEngine& engine)
{
    auto* kept = new T{};
    engine.SetUserData(kept, kSlot);
    engine.SetEngineUserDataCleanupCallback([](asIScriptEngine* gone) { delete static_cast<T*>(gone->GetUserData(kSlot)); },
                                            kSlot);
    return *kept;
}

} // namespace Vesk::AngelScriptEngine
