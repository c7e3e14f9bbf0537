#include "audio/dsp/functions/CCombFilterFrequencyResponse.h"

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

namespace {

bool ReadOrDefault(const Serialization::IReadDataStream& stream, const char* key, double& field, double fallback)
{
    if (stream.ReadDouble(key, field))
        return true;
    if (!stream.IsIncremental())
        field = fallback;
    return false;
}

} // namespace

bool CCombFilterFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("dry", dry);
    ok = stream.WriteDouble("wet", wet) && ok;
    ok = stream.WriteDouble("delay", delay) && ok;
    ok = stream.WriteDouble("invSampleRate", invSampleRate) && ok;
    return ok;
}

bool CCombFilterFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool all = ReadOrDefault(stream, "dry", dry, 1.0);
    all = ReadOrDefault(stream, "wet", wet, 0.0) && all;
    all = ReadOrDefault(stream, "delay", delay, 0.0) && all;
    all = ReadOrDefault(stream, "invSampleRate", invSampleRate, 0.0) && all;
    return all;
}

} // namespace Vesk::Audio::DSP::Functions
