/*
 * Swaps the action's log, handing back the previous one so a caller can restore it, and reports
 * errors there.
 */
#include "framework/appengine/actions/CBaseCustomAction.h"

namespace Vesk::AppEngine {

Core::IMessageLog* CBaseCustomAction::SetMessageLog(Core::IMessageLog* log)
{
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
}

void CBaseCustomAction::LogError(const char* text) const
{
    if (m_log != nullptr)
        m_log->Log(0, text, 0);
}

} // namespace Vesk::AppEngine
