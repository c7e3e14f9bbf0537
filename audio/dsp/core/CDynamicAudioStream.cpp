#include "audio/dsp/core/CDynamicAudioStream.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

void CDynamicAudioStream::SetSilent(bool silent)
{
    if (m_silent == silent)
        return;
    m_silent = silent;
    ZeroSamples();
}

void CDynamicAudioStream::ZeroSamples()
{
    if (m_samples.GetCount() > 0)
        std::fill_n(m_samples.GetItems(), m_samples.GetCount(), 0.0f);
}

void CDynamicAudioStream::Resize(int32_t count, bool allowShrink)
{
    if (count < 0)
        count = 0;
    const int32_t oldCount = m_samples.GetCount();
    const int32_t oldCapacity = m_samples.GetCapacity();
    if (count > oldCount)
        SetSilent(false);
    m_samples.SetCount(count, allowShrink);
    // A reallocation leaves the new elements of a float array undefined: never hand those out.
    if (m_samples.GetCapacity() != oldCapacity && count > oldCount)
        std::fill(m_samples.GetItems() + oldCount, m_samples.GetItems() + count, 0.0f);
}

} // namespace Vesk::Audio::DSP
