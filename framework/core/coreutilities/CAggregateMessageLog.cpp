/*
 * Fans each message out to a list of borrowed logs, which must stay alive while they are listed.
 */
#include "framework/core/coreutilities/CAggregateMessageLog.h"

#include <algorithm>

namespace Vesk::CoreUtilities {

void CAggregateMessageLog::Add(Core::IMessageLog* log)
{
    if (log != nullptr)
        m_logs.push_back(log);
}

void CAggregateMessageLog::Remove(Core::IMessageLog* log)
{
    // Drops every occurrence, since Add accepts the same log twice.
    m_logs.erase(std::remove(m_logs.begin(), m_logs.end(), log), m_logs.end());
}

void CAggregateMessageLog::Log(int32_t type, const char* text, uint32_t level)
{
    for (Core::IMessageLog* log : m_logs)
        log->Log(type, text, level);
}

} // namespace Vesk::CoreUtilities
