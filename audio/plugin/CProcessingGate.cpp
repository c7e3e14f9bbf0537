#include "audio/plugin/CProcessingGate.h"

#include "framework/core/system/SpinWait.h"

#include <thread>

namespace Vesk::Audio::Plugin {

CProcessingGate::CProcessingGate()
{
    System::PrepareProcessBarrier();
}

void CProcessingGate::FenceClaim() noexcept
{
    if (System::HasProcessBarrier())
        System::ProcessBarrier();
}

void CProcessingGate::Lock()
{
    m_lock.Lock();
    if (m_depth++ > 0)
        return;
    m_claimed.store(true);
    FenceClaim();
    // A block that started before the claim ends within its period.
    for (int spins = 0; m_inBlock.load(); ++spins) {
        if (spins < 1024)
            System::CpuRelax();
        else
            std::this_thread::yield();
    }
}

bool CProcessingGate::TryLock()
{
    if (!m_lock.TryLock())
        return false;
    if (m_depth > 0) {
        ++m_depth;
        return true;
    }
    m_claimed.store(true);
    FenceClaim();
    if (m_inBlock.load()) {
        m_claimed.store(false, std::memory_order_release);
        m_lock.Unlock();
        return false;
    }
    m_depth = 1;
    return true;
}

void CProcessingGate::Unlock()
{
    if (--m_depth == 0)
        m_claimed.store(false, std::memory_order_release);
    m_lock.Unlock();
}

void CProcessingGate::EnterBlockLocked() noexcept
{
    // Set-up work holds (or is taking) the gate: this block waits for it, as the lock's holder.
    m_inBlock.store(false, std::memory_order_release);
    m_lock.Lock();
    m_blockLocked = true;
}

} // namespace Vesk::Audio::Plugin
