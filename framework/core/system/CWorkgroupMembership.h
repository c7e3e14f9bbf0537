#pragma once

#include "framework/core/system/CWorkgroupHandle.h"

namespace Vesk::System {

// The calling thread's membership of a workgroup: the join token and the
// workgroup joined. Joins and leaves are made by the member thread itself.
class CWorkgroupMembership {
public:
    CWorkgroupMembership() = default;
    ~CWorkgroupMembership() = default;

    CWorkgroupMembership(const CWorkgroupMembership&) = delete;
    CWorkgroupMembership& operator=(const CWorkgroupMembership&) = delete;

    // Starts afresh; a failed join leaves the membership empty.
    void Join(const CWorkgroupHandle& workgroup);
    // False when no workgroup is joined.
    bool Leave();
    // Two empty workgroups count as equal.
    bool IsJoinedTo(const CWorkgroupHandle& workgroup) const { return m_workgroup == workgroup; }

private:
    ::Platform::Workgroup::JoinToken m_token{};
    CWorkgroupHandle m_workgroup;
};

} // namespace Vesk::System
