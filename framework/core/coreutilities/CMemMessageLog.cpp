/*
 * Stores messages as type and text pairs in one vector, which the counts and the index-based
 * getters read.
 */
#include "framework/core/coreutilities/CMemMessageLog.h"

#include <algorithm>

namespace Vesk::CoreUtilities {

namespace {
constexpr int32_t kInformationType = 2;
}

void CMemMessageLog::Log(int32_t type, const char* text, uint32_t level)
{
    if (level > m_levelThreshold)
        return;
    // The entry is added even without its text, so counts and indexes do not depend on the
    // setting.
    if (type == kInformationType && !m_keepsInformationText)
        m_entries.push_back(SEntry{type, Core::CCharString()});
    else
        m_entries.push_back(SEntry{type, Core::CCharString(text)});
}

bool CMemMessageLog::KeepsText(int32_t type) const
{
    // Reflects the current setting, not what was in force when earlier entries were logged.
    return type != kInformationType || m_keepsInformationText;
}

void CMemMessageLog::Clear()
{
    m_entries.clear();
    // A caller that wants information texts dropped must switch them off again after each Clear.
    m_keepsInformationText = true;
}

void CMemMessageLog::RemoveMessages(int32_t type)
{
    // Later entries move down, so indexes obtained earlier no longer hold.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [type](const SEntry& e) { return e.type == type; }),
                    m_entries.end());
}

int32_t CMemMessageLog::CountMessages() const
{
    return static_cast<int32_t>(m_entries.size());
}

int32_t CMemMessageLog::CountMessages(int32_t type) const
{
    return static_cast<int32_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [type](const SEntry& e) { return e.type == type; }));
}

} // namespace Vesk::CoreUtilities
