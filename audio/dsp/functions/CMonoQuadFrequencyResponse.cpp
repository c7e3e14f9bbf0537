/*
 * Turns a frequency into the angular frequency used by the derived classes, and stores the
 * coefficients with the inverse sample rate.
 */
#include "audio/dsp/functions/CMonoQuadFrequencyResponse.h"

#include <algorithm>

#include "audio/dsp/functions/ResponseFields.h"

namespace Vesk::Audio::DSP::Functions {

double CMonoQuadFrequencyResponse::Omega(double f) const
{
    // At 48000 Hz, f = 30000 gives 0.625, held at 0.5, hence pi.
    return 6.283185307179586 * std::min(0.5, f * m_invSampleRate);
}

bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteResponseValues(
        stream, {{"inputCoeff0", m_b0}, {"inputCoeff1", m_b1}, {"outputCoeff1", m_a1}, {"invSampleRate", m_invSampleRate}});
}

bool CMonoQuadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // With the defaults all 0, a complete stream without these keys leaves a section of gain 0,
    // not a flat one.
    const bool all = ReadResponseFields(stream, {{"inputCoeff0", m_b0, 0.0},
                                                 {"inputCoeff1", m_b1, 0.0},
                                                 {"outputCoeff1", m_a1, 0.0},
                                                 {"invSampleRate", m_invSampleRate, 0.0}});
    return all || stream.IsIncremental();
}

} // namespace Vesk::Audio::DSP::Functions
