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
        m_dry = dry;
        m_wet = wet;
        m_feedback = feedback;
        m_delay = delay;
        m_invSampleRate = invSampleRate;
    }
    double GetDry() const { return m_dry; }
    double GetWet() const { return m_wet; }
    double GetFeedback() const { return m_feedback; }
    double GetDelay() const { return m_delay; }
    double GetInvSampleRate() const { return m_invSampleRate; }

protected:
    CCombFilterIIRFrequencyResponse() = default;
    CCombFilterIIRFrequencyResponse(const CCombFilterIIRFrequencyResponse& other) = default;

    double m_dry = 1.0;
    double m_wet = 0.0;
    double m_feedback = 0.0;
    double m_delay = 0.0;
    double m_invSampleRate = 0.0;
};

} // namespace Vesk::Audio::DSP::Functions
