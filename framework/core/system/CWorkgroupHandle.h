/*
 * Holds a workgroup pointer and keeps its reference count in step: constructing or copying a
 * handle retains, and Clear, which the destructor also runs, releases.
 */
#pragma once

#include "platform/workgroup/Workgroup.h"

namespace Vesk::System {

// One retained reference to an operating-system workgroup, or empty.
class CWorkgroupHandle {
public:
    CWorkgroupHandle() = default;
    // Retains the workgroup.
    explicit CWorkgroupHandle(::Platform::Workgroup::Workgroup* workgroup) : m_workgroup(workgroup)
    {
        ::Platform::Workgroup::Retain(m_workgroup);
    }
    CWorkgroupHandle(const CWorkgroupHandle& other) : CWorkgroupHandle(other.m_workgroup) {}
    CWorkgroupHandle& operator=(const CWorkgroupHandle& other)
    {
        // Retains the new workgroup before the old one is released and the pointer replaced. With
        // equal pointers, self-assignment included, neither count is touched.
        if (other.m_workgroup != m_workgroup) {
            ::Platform::Workgroup::Retain(other.m_workgroup);
            ::Platform::Workgroup::Release(m_workgroup);
            m_workgroup = other.m_workgroup;
        }
        return *this;
    }
    ~CWorkgroupHandle() { Clear(); }

    // Nulls the pointer after the release, so a later Clear or the destructor cannot give the same
    // reference back twice.
    void Clear()
    {
        ::Platform::Workgroup::Release(m_workgroup);
        m_workgroup = nullptr;
    }
    bool IsEmpty() const { return m_workgroup == nullptr; }
    ::Platform::Workgroup::Workgroup* Get() const { return m_workgroup; }

    bool operator==(const CWorkgroupHandle& other) const { return m_workgroup == other.m_workgroup; }
    bool operator!=(const CWorkgroupHandle& other) const { return m_workgroup != other.m_workgroup; }

private:
    ::Platform::Workgroup::Workgroup* m_workgroup = nullptr;
};

} // namespace Vesk::System
