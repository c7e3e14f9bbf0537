#include "framework/core/system/CWorkgroupMembership.h"

namespace Vesk::System {

void CWorkgroupMembership::Join(const CWorkgroupHandle& workgroup) {
    m_Token = Platform::Workgroup::JoinToken{};
    m_Workgroup.Clear();
    if (workgroup.IsEmpty())
        return;
    if (Platform::Workgroup::Join(workgroup.Get(), &m_Token) == 0)
        m_Workgroup = workgroup;
    else
        m_Token = Platform::Workgroup::JoinToken{};
}

bool CWorkgroupMembership::Leave() {
    if (m_Workgroup.IsEmpty())
        return false;
    Platform::Workgroup::Leave(m_Workgroup.Get(), &m_Token);
    m_Token = Platform::Workgroup::JoinToken{};
    m_Workgroup.Clear();
    return true;
}

} // namespace Vesk::System
