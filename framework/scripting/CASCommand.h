#pragma once
// A command that runs a compiled script: what skin actions, events and menus execute.
// Runs on the script engine's owner thread.
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/scripting/IASScript.h"

namespace Vesk::AngelScriptEngine {

class CASCommand : public Core::ICommand {
public:
    CASCommand(IASScript* script = nullptr, bool owned = false, Core::IMessageLog* log = nullptr)
        : m_script(script, owned), m_log(log)
    {
    }

    // Runs the script with the command's log; nothing without a script.
    void Execute() override;
    // Deletes an owned script that the new one replaces.
    void SetScript(IASScript* script, bool owned) { m_script.Set(script, owned); }
    bool HasScript() const { return m_script.Get() != nullptr; }

private:
    Core::TOwnership<IASScript> m_script;
    Core::IMessageLog* m_log;
};

} // namespace Vesk::AngelScriptEngine
