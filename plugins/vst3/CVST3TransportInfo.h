#pragma once

#include "audio/dsp/core/ITransportInfo.h"
#include "platform/vst3/Vst3Processing.h"

namespace VeskExt::VST3Plugin {

// The core's transport questions answered from the host's process context of one block (null:
// no context, every answer 0 or false). Copies nothing; audio thread, for the block only.
class CVST3TransportInfo : public Vesk::Audio::DSP::ITransportInfo {
public:
    explicit CVST3TransportInfo(const Steinberg::Vst::ProcessContext* context) : m_context(context) {}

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

private:
    [[nodiscard]] bool Has(Steinberg::uint32 flag) const { return m_context != nullptr && (m_context->state & flag) != 0; }

    const Steinberg::Vst::ProcessContext* m_context;
};

} // namespace VeskExt::VST3Plugin
