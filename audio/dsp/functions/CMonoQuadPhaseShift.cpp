/*
 * Subtracts the denominator's angle from the numerator's; each wraps at a full turn, so the curve
 * can jump by 1.
 */
#include "audio/dsp/functions/CMonoQuadPhaseShift.h"

#include <cmath>

namespace Vesk::Audio::DSP::Functions {

double CMonoQuadPhaseShift::AngleInTurns(double re, double im)
{
    const double r = std::sqrt(re * re + im * im);
    if (r == 0.0)
        return 0.0;
    // acos covers only half a turn, so a negative im is mirrored: (0, -1) gives 0.25, then 0.75.
    const double turns = std::acos(re / r) * 0.15915494309189535;
    return im < 0.0 ? 1.0 - turns : turns;
}

double CMonoQuadPhaseShift::Evaluate(double f) const
{
    if (f * m_invSampleRate > 0.5)
        return 0.0;
    const double w = Omega(f);
    const double c = std::cos(w);
    const double s = std::sin(w);
    return AngleInTurns(m_b0 + m_b1 * c, m_b1 * s) - AngleInTurns(1.0 + m_a1 * c, m_a1 * s);
}

} // namespace Vesk::Audio::DSP::Functions
