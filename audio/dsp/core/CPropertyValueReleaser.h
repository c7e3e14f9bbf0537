#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "audio/dsp/core/IFilterProperties.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::System {
class CWorkerThreadsPool;
class IPoolWorkerTask;
} // namespace Vesk::System

namespace Vesk::Audio::DSP {

// Takes the property values the audio thread lets go of and releases them on a worker thread, so
// that dropping the last reference (which frees the value) never happens inside a block. The
// audio thread is the only one that hands values over; a worker of the pool releases them.
class CPropertyValueReleaser {
public:
    // Values handed over and not yet released; a block hands over one or two.
    static constexpr int32_t kCapacity = 32;

    // pool: where the releases run (the shared default pool when null).
    // Set-up only (not while processing).
    explicit CPropertyValueReleaser(System::CWorkerThreadsPool* pool = nullptr);
    // Stops the worker task, then releases what is left on the calling thread.
    // Set-up only (not while processing).
    ~CPropertyValueReleaser();

    CPropertyValueReleaser(const CPropertyValueReleaser&) = delete;
    CPropertyValueReleaser& operator=(const CPropertyValueReleaser&) = delete;

    // Gives up one reference to item (nothing for null) on a worker thread. Should the queue be
    // full (its worker starved for many blocks), the reference is released here.
    // Audio thread: no allocation, no lock.
    void Release(PropertyValueItem* item) noexcept;

    // Releases everything handed over so far, on the calling thread.
    // Any thread but the audio thread.
    void ReleaseQueued();

    // Values handed over and not yet released. Any thread.
    [[nodiscard]] int32_t GetQueuedCount() const;

private:
    class CReleaseCommand : public Core::ICommand {
    public:
        explicit CReleaseCommand(CPropertyValueReleaser& owner) : m_owner(owner) {}
        void Execute() override { m_owner.ReleaseQueued(); }

    private:
        CPropertyValueReleaser& m_owner;
    };

    std::array<PropertyValueItem*, kCapacity> m_queue{};
    // Counters of values handed over (written by the audio thread) and released (by the
    // releasing side); their difference is the queue's fill.
    alignas(64) std::atomic<uint32_t> m_handedOver{0};
    alignas(64) std::atomic<uint32_t> m_released{0};
    // Serialises the releasing side (the worker and explicit calls).
    std::mutex m_releaseLock;
    CReleaseCommand m_command{*this};
    std::unique_ptr<System::IPoolWorkerTask> m_task;
};

} // namespace Vesk::Audio::DSP
