#pragma once

#include <angelscript.h>

#include <string>

namespace Vesk::AngelScriptEngine {

// The script library's names (Debian builds it inside the namespace AngelScript).
using namespace AngelScript;

// The file-access switch of a script engine: whether its scripts may reach the user's disk and
// machine (writing files, running commands). It is kept in one user-data slot of the engine and is
// off until someone turns it on. Used on the thread that owns the engine.

// The user-data slot of the switch.
inline constexpr asPWORD kFileAccessUserDataSlot = 0x56534641; // "VSFA"
// The text of the script exception raised when the switch is off.
inline constexpr const char* kFileAccessRefusedText = "not allowed for this skin";

void SetFileAccessAllowed(asIScriptEngine& engine, bool allowed);
[[nodiscard]] bool IsFileAccessAllowed(asIScriptEngine& engine);
// For functions that scripts call: true when the switch of the calling script's engine is on;
// otherwise raises the refusal exception in that script and returns false.
[[nodiscard]] bool CheckFileAccess();
// For functions that read a file the calling script names: with the switch on, any file (the name
// as it is); otherwise only a file inside the skin's own folder (CASEngine::SetSkinFolder; a
// relative name resolves against it), as the skin's file rule says. True with the path to read;
// otherwise raises the refusal exception in that script and returns false.
[[nodiscard]] bool CheckFileRead(const std::string& name, std::string& path);

} // namespace Vesk::AngelScriptEngine
