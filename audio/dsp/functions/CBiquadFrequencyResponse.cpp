#include "audio/dsp/functions/CBiquadFrequencyResponse.h"

#include <cmath>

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

void CBiquadFrequencyResponse::Terms(double w, double& nr, double& ni, double& dr, double& di) const
{
    const double c1 = std::cos(w);
    const double s1 = std::sin(w);
    const double c2 = std::cos(2.0 * w);
    const double s2 = std::sin(2.0 * w);
    nr = inputCoeff0 + inputCoeff1 * c1 + inputCoeff2 * c2;
    ni = inputCoeff1 * s1 + inputCoeff2 * s2;
    dr = 1.0 - outputCoeff1 * c1 - outputCoeff2 * c2;
    di = outputCoeff1 * s1 + outputCoeff2 * s2;
}

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("inputCoeff0", inputCoeff0);
    ok = stream.WriteDouble("inputCoeff1", inputCoeff1) && ok;
    ok = stream.WriteDouble("inputCoeff2", inputCoeff2) && ok;
    ok = stream.WriteDouble("outputCoeff1", outputCoeff1) && ok;
    ok = stream.WriteDouble("outputCoeff2", outputCoeff2) && ok;
    ok = stream.WriteDouble("invSampleRate", invSampleRate) && ok;
    return ok;
}

bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    bool all = ReadOrDefault(stream, "inputCoeff0", inputCoeff0, 1.0);
    all = ReadOrDefault(stream, "inputCoeff1", inputCoeff1, 0.0) && all;
    all = ReadOrDefault(stream, "inputCoeff2", inputCoeff2, 0.0) && all;
    all = ReadOrDefault(stream, "outputCoeff1", outputCoeff1, 0.0) && all;
    all = ReadOrDefault(stream, "outputCoeff2", outputCoeff2, 0.0) && all;
    all = ReadOrDefault(stream, "invSampleRate", invSampleRate, 0.0) && all;
    return all || stream.IsIncremental();
}

} // namespace Vesk::Audio::DSP::Functions
