/*
 * Reports a factory's errors to its log, dropping them without one.
 */
#include "framework/appengine/actions/CBaseCustomActionFactory.h"

namespace Vesk::AppEngine {

void CBaseCustomActionFactory::LogError(const char* text) const
{
    if (m_log != nullptr)
        m_log->Log(0, text, 0);
}

} // namespace Vesk::AppEngine
