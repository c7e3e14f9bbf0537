#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TCircularBuffer.h"

namespace Vesk::Audio::DSP::Filters {

// The "Multi-In Busses Summing Box with latency compensation": sums several busses of the same
// width into one, delaying every bus but the first by one common delay (SetLatency). Each input
// channel beyond the first bus has a ring of 1,024 samples, or of the next power of two above the
// delay for longer delays; the rings keep their content from block to block, so the delay is
// continuous. The delay is reported as the tail, never as latency. Takes no lock; processing
// allocates nothing.
class CLumbraLatencyFilter : public CBaseCoreDSPFilter {
public:
    using Ring = Core::TCircularBuffer<float>;

    // The ring size of delays below it.
    static constexpr int32_t kMinRingSize = 1024;
    // The longest delay a ring can hold; longer requests are held at it.
    static constexpr int32_t kMaxDelay = Ring::kMaxSize - 1;

    // channelsPerBus x bussesCount inputs, channelsPerBus outputs; no rings until Setup.
    CLumbraLatencyFilter(int32_t channelsPerBus, int32_t bussesCount);
    // The copy has no rings and no delay until its owner sets them again.
    CLumbraLatencyFilter(const CLumbraLatencyFilter& other);
    CLumbraLatencyFilter& operator=(const CLumbraLatencyFilter&) = delete;
    ~CLumbraLatencyFilter() override = default;

    IFilter* Clone() const override { return new CLumbraLatencyFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    int32_t GetTailSize() const override { return m_delay; }
    int32_t GetLatency() const override { return 0; }

    // One ring per input channel beyond the first bus, each sized for the current delay.
    void OnSetup(const CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override;

    // The delay in samples of every bus but the first. A change of ring size clears every ring;
    // otherwise the rings keep their content and only the read distance changes.
    // Set-up only (not while processing).
    void SetLatency(int32_t samples);
    int32_t GetDelay() const { return m_delay; }
    const std::vector<Ring>& GetRings() const { return m_rings; }

    // The ring size a delay needs: kMinRingSize below it, else delay + 1 rounded up to a power of
    // two.
    static int32_t RequiredRingSize(int32_t delay);

private:
    // Gives every ring of another size fresh, silent storage of the size; true when any changed.
    bool SizeRings(int32_t size);
    // After a block whose input the per-channel path could not tell: no ring is known silent.
    void ForgetSilentRings() noexcept;
    // The block's plain buffers into m_inputSamples and m_outputSamples, each stream asked once,
    // and the silent flags of the delayed inputs into m_silentInputs: false when a stream is no
    // plain buffer of n samples, or an output shares samples of the block with an input other
    // than its own in place.
    bool ResolvePlainChannels(const CProcessData& data, int32_t n) noexcept;
    // The block channel by channel on the buffers ResolvePlainChannels found: the same sums in
    // the same order as the frame loop, without a frame's gather and scatter.
    void SumByChannel(int32_t n) noexcept;

    TChannelWorkArrays<float> m_work;
    int32_t m_channelsPerBus;
    int32_t m_totalInputs;
    CProcessInfo m_processInfo;
    int32_t m_delay = 0;
    std::vector<Ring> m_rings;
    // Per ring, how many of the last samples written are known to be zeros (at most the ring's
    // size): a ring all of zeros that takes a silent block stays so, and only moves on.
    std::vector<int32_t> m_zeroRuns;
    // Room for one block's buffers, sized at set-up.
    std::vector<const float*> m_inputSamples;
    std::vector<float*> m_outputSamples;
    // Per delayed input (beyond the first bus), whether this block's stream is flagged silent.
    std::vector<uint8_t> m_silentInputs;
};

} // namespace Vesk::Audio::DSP::Filters
