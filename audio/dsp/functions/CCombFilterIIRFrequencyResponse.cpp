#include "audio/dsp/functions/CCombFilterIIRFrequencyResponse.h"

#include "audio/dsp/functions/ResponseFields.h"

namespace Vesk::Audio::DSP::Functions {

bool CCombFilterIIRFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteResponseValues(stream, {{"dry", m_Dry},
                                       {"wet", m_Wet},
                                       {"feedback", m_Feedback},
                                       {"delay", m_Delay},
                                       {"invSampleRate", m_InvSampleRate}});
}

bool CCombFilterIIRFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return ReadResponseFields(stream, {{"dry", m_Dry, 1.0},
                                      {"wet", m_Wet, 0.0},
                                      {"feedback", m_Feedback, 0.0},
                                      {"delay", m_Delay, 0.0},
                                      {"invSampleRate", m_InvSampleRate, 0.0}});
}

} // namespace Vesk::Audio::DSP::Functions
