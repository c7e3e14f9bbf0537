/*
 * Evaluates a curve joined from two halves by the sign of the input, and stores or reads both
 * halves as nested objects under matching names.
 */
#include "audio/dsp/functions/CAsymWaveShapingFunction.h"

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

double CAsymWaveShapingFunction::Evaluate(double x) const
{
    if (x >= 0.0)
        return m_positive.Evaluate(x);
    // For x = -0.5 the negative curve is read at 0.5 and its result negated; -0.0 compares equal
    // to zero and takes the positive curve.
    return -m_negative.Evaluate(-x);
}

bool CAsymWaveShapingFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Both writes run before the results are combined; joining the calls with && would skip the
    // second after a failure.
    const bool positive = stream.WriteObject("positiveFunction", m_positive);
    const bool negative = stream.WriteObject("negativeFunction", m_negative);
    return positive && negative;
}

bool CAsymWaveShapingFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Both halves are read even if the first fails, so a false result does not mean the object is
    // unchanged.
    const bool positive = stream.ReadObject("positiveFunction", m_positive);
    const bool negative = stream.ReadObject("negativeFunction", m_negative);
    return positive && negative;
}

} // namespace Vesk::Audio::DSP::Functions
