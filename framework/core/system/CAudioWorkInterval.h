#pragma once

#include "framework/core/system/CWorkgroupHandle.h"

namespace Vesk::System {

// A realtime work interval: threads join it as a workgroup, and the thread
// that runs an audio block declares the block's start and deadline.
class CAudioWorkInterval {
public:
    CAudioWorkInterval();
    ~CAudioWorkInterval();

    CAudioWorkInterval(const CAudioWorkInterval&) = delete;
    CAudioWorkInterval& operator=(const CAudioWorkInterval&) = delete;

    // A null name gives "Tarnwick Audio Realtime Group".
    void Create(const char* name);
    bool IsCurrentThreadMember() const;
    bool StartInterval(double seconds);
    bool UpdateInterval(double seconds);
    bool FinishInterval();

    const CWorkgroupHandle& GetWorkgroup() const { return m_workgroup; }
    ::Platform::Workgroup::Workgroup* GetInterval() const { return m_interval; }
    double GetTicksPerSecond() const { return m_ticksPerSecond; }

private:
    CWorkgroupHandle m_workgroup;
    ::Platform::Workgroup::Workgroup* m_interval = nullptr; // one reference of its own
    double m_ticksPerSecond;
};

} // namespace Vesk::System
