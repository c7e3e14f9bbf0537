/*
 * Stores and reloads the five settings that SetParameters fills in, under key names that must stay
 * alike in both methods for saved data to load.
 */
#include "audio/dsp/functions/CCombFilterIIRFrequencyResponse.h"

#include "audio/dsp/functions/ResponseFields.h"

namespace Vesk::Audio::DSP::Functions {

bool CCombFilterIIRFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteResponseValues(
        stream,
        {{"dry", m_dry}, {"wet", m_wet}, {"feedback", m_feedback}, {"delay", m_delay}, {"invSampleRate", m_invSampleRate}});
}

bool CCombFilterIIRFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Each default equals the member's initialiser, so a complete stream without these keys gives
    // the values of a new object.
    return ReadResponseFields(stream, {{"dry", m_dry, 1.0},
                                       {"wet", m_wet, 0.0},
                                       {"feedback", m_feedback, 0.0},
                                       {"delay", m_delay, 0.0},
                                       {"invSampleRate", m_invSampleRate, 0.0}});
}

} // namespace Vesk::Audio::DSP::Functions
