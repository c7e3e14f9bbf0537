/*
 * Looks the script up at each execution, so SetScript takes effect at the next one.
 */
#include "framework/scripting/CASCommand.h"

namespace Vesk::AngelScriptEngine {

void CASCommand::Execute()
{
    if (IASScript* script = m_script.Get())
        script->Run(m_log);
}

} // namespace Vesk::AngelScriptEngine
