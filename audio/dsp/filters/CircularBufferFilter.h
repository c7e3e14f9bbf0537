#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Filters {

// A tap point (product name "Delay"): passes its input through unchanged and writes every
// channel into a ring of its own, long enough for one maximum block plus the configured delay,
// so that another component can read the channels' recent history at its own pace whatever
// order the filters run in. A ring's write position points at its newest sample: the sample
// written k frames earlier is at (position - k) & mask. "Flush" clears the rings on every
// change of its state; becoming bypassed and Reset clear them too.
template <class T>
class CircularBufferFilter : public CBaseCoreDSPFilter {
public:
    using Ring = Core::TCircularBuffer<T>;

    CircularBufferFilter(int32_t channels, double delayMs);
    CircularBufferFilter(const CircularBufferFilter& other);
    CircularBufferFilter& operator=(const CircularBufferFilter&) = delete;
    ~CircularBufferFilter() override;

    IFilter* Clone() const override { return new CircularBufferFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // The capacity of the first ring: silence keeps the filter running until the rings hold
    // only zeros.
    int32_t GetTailSize() const override;
    bool IsRoutingOnly() const override { return true; }
    void SetBypassed(bool bypassed) override;

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override;
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void ProcessAudio(const CProcessData& data) noexcept override;

    // One ring per input channel of the set-up, for readers (their addresses stay while blocks
    // run; FitDelay may change their sizes).
    const std::vector<Ring>& GetRings() const { return m_rings; }
    double GetDelay() const { return m_delay; }
    int32_t GetBlockSize() const { return m_blockSize; }

    // The longest delay FitDelay may ask for later: the rings' room grows up to it, made off
    // the audio thread (PrepareRoom) and taken over on it (AdoptRoom).
    // Set-up only (not while processing).
    void SetMaxDelay(double delayMs) { m_maxDelay = delayMs; }
    double GetMaxDelay() const { return m_maxDelay; }
    // The delay, in samples, that Setup gives the rings room for beside their own size.
    // Set-up only (not while processing).
    void SetReservedDelay(int32_t samples) { m_reservedDelay = samples > 0 ? samples : 0; }
    // Fits every ring to hold `samples` of history plus one maximum block, rounded up to a
    // power of two and kept within the rings' room: a ring that is smaller than that, or larger
    // by more than `tolerance` samples, is resized, cleared and rewound. True when a ring
    // changed. A fit beyond the room (within the maximum delay) asks for more (WantsRoom).
    // Audio thread: no allocation, no lock.
    bool FitDelay(int32_t samples, int32_t tolerance) noexcept;
    // A fit asked for more room than the rings have.
    // Any thread.
    [[nodiscard]] bool WantsRoom() const noexcept
    {
        return m_roomWanted.load(std::memory_order_acquire) > m_roomCapacity.load(std::memory_order_acquire);
    }
    // Makes the room the last fit asked for (nothing when none is wanted or some is waiting to
    // be taken over).
    // Any thread but the audio thread.
    void PrepareRoom();
    // Takes over the room PrepareRoom made, keeping every ring's size and history; the next fit
    // may then grow the rings. True when there was room to take.
    // Audio thread: no allocation, no lock.
    bool AdoptRoom() noexcept;

private:
    // Storage for every ring, made off the audio thread; after the take-over it holds the
    // rings' old storage until PrepareRoom or the destructor frees it.
    struct CRoom {
        int32_t capacity = 0;
        std::vector<typename Core::TCircularBuffer<T>::Storage> storage;
    };

    void ClearRings();
    int32_t DelaySamples(double delayMs, double rate) const;
    // Set-up: the room the rings have and may grow to; a room waiting to be taken over that no
    // longer fits the rings goes.
    void SetupRoom(double rate);

    std::vector<Ring> m_rings;
    TChannelWorkArrays<float> m_work;
    CProcessInfo m_processInfo;
    double m_delay;
    double m_maxDelay = 0.0;
    int32_t m_reservedDelay = 0;
    int32_t m_blockSize = 0;
    bool m_flush = false;
    // The capacity a fit wants (at most m_roomLimit), the rings' capacity, and the largest
    // capacity the maximum delay allows.
    std::atomic<int32_t> m_roomWanted{0};
    std::atomic<int32_t> m_roomCapacity{0};
    int32_t m_roomLimit = 0;
    std::atomic<CRoom*> m_preparedRoom{nullptr};
    std::atomic<CRoom*> m_retiredRoom{nullptr};
    // Serialises PrepareRoom with the set-up, which changes the rings.
    std::mutex m_roomLock;
};

extern template class CircularBufferFilter<float>;

} // namespace Vesk::Audio::DSP::Filters
