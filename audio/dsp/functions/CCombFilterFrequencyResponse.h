#pragma once

#include "audio/dsp/functions/FilterResponseAnchor.h"
#include "framework/math/IFunction.h"

namespace Vesk::Audio::DSP::Functions {

// The settings of a feed-forward comb, y[n] = dry x[n] + wet x[n - delay], as functions of a
// frequency in Hz. Stored under "dry", "wet", "delay", "invSampleRate".
class CCombFilterFrequencyResponse : public virtual Math::IFunction {
public:
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // A key that cannot be read takes its default unless the stream is incremental; true only
    // when all four were read.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    double dry = 1.0;
    double wet = 0.0;
    double delay = 0.0;
    double invSampleRate = 0.0;

protected:
    CCombFilterFrequencyResponse() = default;
    CCombFilterFrequencyResponse(const CCombFilterFrequencyResponse& other) = default;
    CCombFilterFrequencyResponse& operator=(const CCombFilterFrequencyResponse& other) = default;
};

} // namespace Vesk::Audio::DSP::Functions
