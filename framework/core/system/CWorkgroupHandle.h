#pragma once

#include "platform/workgroup/Workgroup.h"

namespace Vesk::System {

// One retained reference to an operating-system workgroup, or empty.
class CWorkgroupHandle {
public:
    CWorkgroupHandle() = default;
    // Retains the workgroup.
    explicit CWorkgroupHandle(Platform::Workgroup::Workgroup* workgroup) : m_Workgroup(workgroup) {
        Platform::Workgroup::Retain(m_Workgroup);
    }
    CWorkgroupHandle(const CWorkgroupHandle& other) : CWorkgroupHandle(other.m_Workgroup) {}
    CWorkgroupHandle& operator=(const CWorkgroupHandle& other) {
        if (other.m_Workgroup != m_Workgroup) {
            Platform::Workgroup::Retain(other.m_Workgroup);
            Platform::Workgroup::Release(m_Workgroup);
            m_Workgroup = other.m_Workgroup;
        }
        return *this;
    }
    ~CWorkgroupHandle() { Clear(); }

    void Clear() {
        Platform::Workgroup::Release(m_Workgroup);
        m_Workgroup = nullptr;
    }
    bool IsEmpty() const { return m_Workgroup == nullptr; }
    Platform::Workgroup::Workgroup* Get() const { return m_Workgroup; }

    bool operator==(const CWorkgroupHandle& other) const { return m_Workgroup == other.m_Workgroup; }
    bool operator!=(const CWorkgroupHandle& other) const { return m_Workgroup != other.m_Workgroup; }

private:
    Platform::Workgroup::Workgroup* m_Workgroup = nullptr;
};

} // namespace Vesk::System
