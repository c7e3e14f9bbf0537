/*
 * A fixed ring of pointers, indexed by two free-running counters, passes references from one
 * producer to whichever thread drains it. Release stores a pointer before publishing its count,
 * and ReleaseQueued empties a place before publishing that one, so neither side touches a place
 * the other still uses. The mutex orders draining threads only; the producer does not take it.
 */
#include "audio/dsp/core/CPropertyValueReleaser.h"

#include "framework/core/system/CWorkerThreadsPool.h"

namespace Vesk::Audio::DSP {

CPropertyValueReleaser::CPropertyValueReleaser(System::CWorkerThreadsPool* pool)
{
    System::CWorkerThreadsPool* target = pool ? pool : System::CWorkerThreadsPool::GetSharedDefaultPool();
    m_task.reset(target->NewTask(&m_command, false));
}

CPropertyValueReleaser::~CPropertyValueReleaser()
{
    m_task.reset(); // waits for a release in progress
    ReleaseQueued();
}

void CPropertyValueReleaser::Release(PropertyValueItem* item) noexcept
{
    if (!item)
        return;
    const uint32_t handedOver = m_handedOver.load(std::memory_order_relaxed);
    // Unsigned subtraction keeps the fill right when the counters wrap: 33 handed over and 1
    // released gives 32, which is full.
    if (handedOver - m_released.load(std::memory_order_acquire) >= static_cast<uint32_t>(kCapacity)) {
        item->Release();
        return;
    }
    m_queue[handedOver % kCapacity] = item;
    m_handedOver.store(handedOver + 1, std::memory_order_release);
    if (m_task)
        m_task->Trigger();
}

void CPropertyValueReleaser::ReleaseQueued()
{
    std::lock_guard<std::mutex> lock(m_releaseLock);
    uint32_t released = m_released.load(std::memory_order_relaxed);
    // Read once, so values handed over during the loop wait for a later call.
    const uint32_t handedOver = m_handedOver.load(std::memory_order_acquire);
    while (released != handedOver) {
        PropertyValueItem* item = m_queue[released % kCapacity];
        m_queue[released % kCapacity] = nullptr;
        // The place is free again before the value goes.
        m_released.store(++released, std::memory_order_release);
        item->Release();
    }
}

int32_t CPropertyValueReleaser::GetQueuedCount() const
{
    return static_cast<int32_t>(m_handedOver.load(std::memory_order_acquire) - m_released.load(std::memory_order_acquire));
}

} // namespace Vesk::Audio::DSP
