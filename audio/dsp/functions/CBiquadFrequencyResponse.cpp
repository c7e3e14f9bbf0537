/*
 * Computes the numerator and denominator terms of a biquad's frequency response from its five
 * coefficients, and stores or reads these together with the inverse sample rate.
 */
#include "audio/dsp/functions/CBiquadFrequencyResponse.h"

#include <cmath>

#include "audio/dsp/functions/ResponseFields.h"

namespace Vesk::Audio::DSP::Functions {

// w is in radians per sample, as c1 and s1 belong to a delay of one sample and c2 and s2 to a
// delay of two; invSampleRate plays no part here.
void CBiquadFrequencyResponse::Terms(double w, double& nr, double& ni, double& dr, double& di) const
{
    const double c1 = std::cos(w);
    const double s1 = std::sin(w);
    const double c2 = std::cos(2.0 * w);
    const double s2 = std::sin(2.0 * w);
    nr = inputCoeff0 + inputCoeff1 * c1 + inputCoeff2 * c2;
    ni = inputCoeff1 * s1 + inputCoeff2 * s2;
    // The output coefficients are subtracted from 1, so they are the factors a recursion adds to
    // its past outputs, the sign DesignShelfCoefficients also uses for f1 and f2. At w = 0 with
    // inputCoeff0 = 0.5, outputCoeff1 = 0.5 and the rest zero, nr and dr are both 0.5, a gain of
    // 1.
    dr = 1.0 - outputCoeff1 * c1 - outputCoeff2 * c2;
    di = outputCoeff1 * s1 + outputCoeff2 * s2;
}

bool CBiquadFrequencyResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    return WriteResponseValues(stream, {{"inputCoeff0", inputCoeff0},
                                        {"inputCoeff1", inputCoeff1},
                                        {"inputCoeff2", inputCoeff2},
                                        {"outputCoeff1", outputCoeff1},
                                        {"outputCoeff2", outputCoeff2},
                                        {"invSampleRate", invSampleRate}});
}

bool CBiquadFrequencyResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // The names must match those in Serialize. The numbers given for the five coefficients
    // describe a filter that passes its input unchanged: Terms then yields nr = dr = 1 and ni = di
    // = 0.
    const bool all = ReadResponseFields(stream, {{"inputCoeff0", inputCoeff0, 1.0},
                                                 {"inputCoeff1", inputCoeff1, 0.0},
                                                 {"inputCoeff2", inputCoeff2, 0.0},
                                                 {"outputCoeff1", outputCoeff1, 0.0},
                                                 {"outputCoeff2", outputCoeff2, 0.0},
                                                 {"invSampleRate", invSampleRate, 0.0}});
    // An incremental stream counts as success even when ReadResponseFields answers false.
    return all || stream.IsIncremental();
}

} // namespace Vesk::Audio::DSP::Functions
