#include "audio/dsp/functions/CCombFilterIIRGain.h"

#include <cmath>

namespace Vesk::Audio::DSP::Functions {

double CCombFilterIIRGain::Evaluate(double f) const
{
    const double phase = 6.283185307179586 * f * m_InvSampleRate * m_Delay;
    return std::sqrt(m_Dry * m_Dry + m_Wet * m_Wet + 2.0 * m_Dry * m_Wet * std::cos(phase));
}

} // namespace Vesk::Audio::DSP::Functions
