#include "audio/dsp/core/CDynamicAudioStream.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

void CDynamicAudioStream::SetSilent(bool silent)
{
    if (m_Silent == silent)
        return;
    m_Silent = silent;
    ZeroSamples();
}

void CDynamicAudioStream::ZeroSamples()
{
    if (m_Samples.GetCount() > 0)
        std::fill_n(m_Samples.GetItems(), m_Samples.GetCount(), 0.0f);
}

void CDynamicAudioStream::Resize(int32_t count, bool allowShrink)
{
    if (count < 0)
        count = 0;
    const int32_t oldCount = m_Samples.GetCount();
    const int32_t oldCapacity = m_Samples.GetCapacity();
    if (count > oldCount)
        SetSilent(false);
    m_Samples.SetCount(count, allowShrink);
    // A reallocation leaves the new elements of a float array undefined: never hand those out.
    if (m_Samples.GetCapacity() != oldCapacity && count > oldCount)
        std::fill(m_Samples.GetItems() + oldCount, m_Samples.GetItems() + count, 0.0f);
}

} // namespace Vesk::Audio::DSP
