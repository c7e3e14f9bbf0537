#pragma once

#include <atomic>

namespace Vesk::Audio::DSP {

class CWakeFlag;

// A filter's hold on the wake flag of the aggregate that owns it. A copy holds none: the copy's
// owner hands it its own at set-up.
class CWakeOwnerLink {
public:
    CWakeOwnerLink() = default;
    CWakeOwnerLink(const CWakeOwnerLink&) noexcept {}
    CWakeOwnerLink& operator=(const CWakeOwnerLink&) = delete;

    // Set-up only (not while processing).
    void Set(CWakeFlag* owner) noexcept { m_owner.store(owner, std::memory_order_relaxed); }
    // Raises the owner's flag, and so those above it. Any thread: no allocation, no lock.
    inline void Raise() const noexcept;

private:
    std::atomic<CWakeFlag*> m_owner{nullptr};
};

// How a sleeping aggregate learns that a filter below it may need processing again although no
// input, MIDI or property change reached it (a tail a worker lengthened, a delay its owner set):
// the filter raises its owner's flag, which raises the flags of every aggregate above, so that
// each of them, asleep, looks at one flag per block instead of asking its children.
class CWakeFlag {
public:
    CWakeFlag() = default;
    // A copy belongs to no owner and starts raised.
    CWakeFlag(const CWakeFlag&) noexcept {}
    CWakeFlag& operator=(const CWakeFlag&) = delete;

    // The flag raised with this one. Set-up only (not while processing).
    void SetOwner(CWakeFlag* owner) noexcept { m_owner.Set(owner); }
    // Raises this flag and those of its owners. Call it after the change it announces.
    // Any thread: no allocation, no lock.
    void Raise() noexcept
    {
        m_raised.store(true, std::memory_order_release);
        m_owner.Raise();
    }
    // Whether the flag was raised since the last take; lowers it, so that a raise from now on
    // is seen by the next take. Audio thread: no allocation, no lock.
    [[nodiscard]] bool Take() noexcept
    {
        return m_raised.load(std::memory_order_relaxed) && m_raised.exchange(false, std::memory_order_acq_rel);
    }
    // Whether the flag was raised since the last take, leaving it as it is.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] bool IsRaised() const noexcept { return m_raised.load(std::memory_order_acquire); }

private:
    std::atomic<bool> m_raised{true};
    CWakeOwnerLink m_owner;
};

inline void CWakeOwnerLink::Raise() const noexcept
{
    if (CWakeFlag* owner = m_owner.load(std::memory_order_relaxed))
        owner->Raise();
}

} // namespace Vesk::Audio::DSP
