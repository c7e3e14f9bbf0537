#include "audio/dsp/core/CDynamicAudioStream.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream& other)
    : m_samples(other.m_samples), m_defined(other.m_samples.GetCount()), m_silent(other.m_silent)
{
}

CDynamicAudioStream& CDynamicAudioStream::operator=(const CDynamicAudioStream& other)
{
    if (this != &other) {
        m_samples = other.m_samples;
        m_defined = m_samples.GetCount();
        m_silent = other.m_silent;
    }
    return *this;
}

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

void CDynamicAudioStream::ResizeTo(int32_t count, bool allowShrink)
{
    if (count < 0)
        count = 0;
    const int32_t oldCount = m_samples.GetCount();
    const int32_t oldCapacity = m_samples.GetCapacity();
    if (count > oldCount)
        SetSilent(false);
    m_samples.SetCount(count, allowShrink);
    // A reallocation keeps only the samples in use; the elements of a new float array are
    // undefined, as is room Reserve made: never hand those out.
    if (m_samples.GetCapacity() != oldCapacity)
        m_defined = std::min(oldCount, m_samples.GetCapacity());
    if (count > m_defined) {
        std::fill(m_samples.GetItems() + m_defined, m_samples.GetItems() + count, 0.0f);
        m_defined = count;
    }
}

void CDynamicAudioStream::Reserve(int32_t capacity)
{
    if (capacity <= m_samples.GetCapacity())
        return;
    const int32_t count = m_samples.GetCount();
    m_samples.SetCount(capacity, false);
    m_samples.SetCount(count, false);
    m_defined = std::min(m_defined, count);
}

} // namespace Vesk::Audio::DSP
