/*
 * Computes the length of dry plus wet turned by the delay's phase, by the law of cosines.
 */
#include "audio/dsp/functions/CCombFilterIIRGain.h"

#include <cmath>

namespace Vesk::Audio::DSP::Functions {

double CCombFilterIIRGain::Evaluate(double f) const
{
    const double phase = 6.283185307179586 * f * m_invSampleRate * m_delay;
    return std::sqrt(m_dry * m_dry + m_wet * m_wet + 2.0 * m_dry * m_wet * std::cos(phase));
}

} // namespace Vesk::Audio::DSP::Functions
