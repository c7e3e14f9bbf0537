/*
 * Joins and leaves a workgroup, storing the handle only after a join that returned 0, so a
 * non-empty handle tells Leave there is a token to hand back.
 */
#include "framework/core/system/CWorkgroupMembership.h"

namespace Vesk::System {

void CWorkgroupMembership::Join(const CWorkgroupHandle& workgroup)
{
    m_token = Platform::Workgroup::JoinToken{};
    m_workgroup.Clear();
    if (workgroup.IsEmpty())
        return;
    if (Platform::Workgroup::Join(workgroup.Get(), &m_token) == 0)
        m_workgroup = workgroup;
    else
        m_token = Platform::Workgroup::JoinToken{};
}

bool CWorkgroupMembership::Leave()
{
    if (m_workgroup.IsEmpty())
        return false;
    // Needs both handle and token, so they are reset afterwards.
    Platform::Workgroup::Leave(m_workgroup.Get(), &m_token);
    m_token = Platform::Workgroup::JoinToken{};
    m_workgroup.Clear();
    return true;
}

} // namespace Vesk::System
