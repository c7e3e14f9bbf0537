#include "audio/dsp/functions/CCombFilterIIRFrequencyResponse.h"

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

namespace {

bool ReadOr(const Serialization::IReadDataStream& stream, const char* key, double& field, double fallback)
{
    if (stream.ReadDouble(key, field))
        return true;
    if (!stream.IsIncremental())
        field = fallback;
    return false;
}

} // namespace

bool CCombFilterIIRFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("dry", m_Dry);
    ok = stream.WriteDouble("wet", m_Wet) && ok;
    ok = stream.WriteDouble("feedback", m_Feedback) && ok;
    ok = stream.WriteDouble("delay", m_Delay) && ok;
    ok = stream.WriteDouble("invSampleRate", m_InvSampleRate) && ok;
    return ok;
}

bool CCombFilterIIRFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool ok = ReadOr(stream, "dry", m_Dry, 1.0);
    ok = ReadOr(stream, "wet", m_Wet, 0.0) && ok;
    ok = ReadOr(stream, "feedback", m_Feedback, 0.0) && ok;
    ok = ReadOr(stream, "delay", m_Delay, 0.0) && ok;
    ok = ReadOr(stream, "invSampleRate", m_InvSampleRate, 0.0) && ok;
    return ok;
}

} // namespace Vesk::Audio::DSP::Functions
