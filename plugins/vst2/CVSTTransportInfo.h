#pragma once

#include <atomic>

#include "audio/dsp/core/ITransportInfo.h"
#include "platform/vst2/CVst2EffectBase.h"

namespace VeskExt::VSTPlugin {

// The core's transport questions answered from the host's time information of one block. The
// host is asked on the first question only, so a block whose core asks nothing costs no host
// call; the question takes no lock. Audio thread (and the core's worker threads), for the block
// only; built on the stack.
class CVSTTransportInfo : public Vesk::Audio::DSP::ITransportInfo {
public:
    // Every validity flag from the nanoseconds to the MIDI clock.
    static constexpr int32_t kTimeInfoFilter = 0xFE00;

    explicit CVSTTransportInfo(Vesk::Platform::Vst2::CVst2EffectBase& effect) : m_effect(effect) {}

    double GetTempo() const override;
    int32_t GetTimeSignatureNumerator() const override;
    int32_t GetTimeSignatureDenominator() const override;
    bool IsPlaying() const override;
    bool IsCycleActive() const override;
    bool IsRecording() const override;
    int64_t GetSamplePosition() const override;
    double GetTimeInSeconds() const override;
    double GetPPQPosition() const override;
    double GetBarStartPPQPosition() const override;
    double GetCycleStartPPQPosition() const override;
    double GetCycleEndPPQPosition() const override;
    int32_t GetSMPTEFrameRate() const override;
    double GetSMPTEOffset() const override;

    // The transport's frame-rate code of a host SMPTE rate (0 for one it does not know).
    [[nodiscard]] static int32_t FrameRateCode(int32_t hostRate);

private:
    // The host's record (null when it gives none), fetched once.
    [[nodiscard]] const Vesk::Platform::Vst2::VstTimeInfo* Info() const;
    [[nodiscard]] bool Has(int32_t flag) const
    {
        const auto* info = Info();
        return info != nullptr && (info->flags & flag) != 0;
    }

    // Where the fetch of the host's record stands (kNotFetched, kFetching, kFetched).
    static constexpr int kNotFetched = 0;
    static constexpr int kFetching = 1;
    static constexpr int kFetched = 2;

    Vesk::Platform::Vst2::CVst2EffectBase& m_effect;
    mutable std::atomic<int> m_state{kNotFetched};
    mutable const Vesk::Platform::Vst2::VstTimeInfo* m_info = nullptr;
};

} // namespace VeskExt::VSTPlugin
