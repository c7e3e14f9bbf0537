#pragma once

#include "audio/dsp/functions/DSPFunctionsAnchor.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Functions {

// The settings of the feedback comb filter as functions of frequency in Hz, for display.
class CCombFilterIIRFrequencyResponse : public virtual Math::IFunction {
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A key a complete stream lacks takes its default (dry 1, the others 0); answers whether
    // all five keys were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    void SetParameters(double dry, double wet, double feedback, double delay, double invSampleRate)
    {
        m_Dry = dry;
        m_Wet = wet;
        m_Feedback = feedback;
        m_Delay = delay;
        m_InvSampleRate = invSampleRate;
    }
    double GetDry() const { return m_Dry; }
    double GetWet() const { return m_Wet; }
    double GetFeedback() const { return m_Feedback; }
    double GetDelay() const { return m_Delay; }
    double GetInvSampleRate() const { return m_InvSampleRate; }

protected:
    CCombFilterIIRFrequencyResponse() = default;
    CCombFilterIIRFrequencyResponse(const CCombFilterIIRFrequencyResponse& other) = default;

    double m_Dry = 1.0;
    double m_Wet = 0.0;
    double m_Feedback = 0.0;
    double m_Delay = 0.0;
    double m_InvSampleRate = 0.0;
};

} // namespace Vesk::Audio::DSP::Functions
