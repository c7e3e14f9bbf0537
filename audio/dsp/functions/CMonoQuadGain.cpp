/*
 * Divides numerator by denominator magnitude; b0 = b1 = 0.5 with a1 = 0 gives 1 at 0 Hz and about
 * 0 at Nyquist.
 */
#include "audio/dsp/functions/CMonoQuadGain.h"

#include <cmath>

namespace Vesk::Audio::DSP::Functions {

double CMonoQuadGain::Evaluate(double f) const
{
    const double w = Omega(f);
    const double c = std::cos(w);
    const double s = std::sin(w);
    const double nr = m_b0 + m_b1 * c;
    const double ni = m_b1 * s;
    const double dr = 1.0 - m_a1 * c;
    const double di = m_a1 * s;
    return std::sqrt(nr * nr + ni * ni) / std::sqrt(dr * dr + di * di);
}

} // namespace Vesk::Audio::DSP::Functions
