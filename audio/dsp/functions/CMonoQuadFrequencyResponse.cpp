#include "audio/dsp/functions/CMonoQuadFrequencyResponse.h"

#include <algorithm>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

namespace {

bool ReadOrZero(const Serialization::IReadDataStream& stream, const char* key, double& field)
{
    if (stream.ReadDouble(key, field))
        return true;
    if (!stream.IsIncremental())
        field = 0.0;
    return false;
}

} // namespace

double CMonoQuadFrequencyResponse::Omega(double f) const
{
    return 6.283185307179586 * std::min(0.5, f * m_InvSampleRate);
}

bool CMonoQuadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("inputCoeff0", m_B0);
    ok = stream.WriteDouble("inputCoeff1", m_B1) && ok;
    ok = stream.WriteDouble("outputCoeff1", m_A1) && ok;
    ok = stream.WriteDouble("invSampleRate", m_InvSampleRate) && ok;
    return ok;
}

bool CMonoQuadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool all = ReadOrZero(stream, "inputCoeff0", m_B0);
    all = ReadOrZero(stream, "inputCoeff1", m_B1) && all;
    all = ReadOrZero(stream, "outputCoeff1", m_A1) && all;
    all = ReadOrZero(stream, "invSampleRate", m_InvSampleRate) && all;
    return all || stream.IsIncremental();
}

} // namespace Vesk::Audio::DSP::Functions
