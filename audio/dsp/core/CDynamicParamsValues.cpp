#include "audio/dsp/core/CDynamicParamsValues.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

CDynamicParamsValues::CDynamicParamsValues(int count, const Containers::IConstValueVector<double>* source)
{
    SetCount(count);
    if (source)
        for (int i = 0, n = std::min(count, source->GetCount()); i < n; ++i)
            m_Values[i] = source->GetAt(i);
}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : Containers::IConstCount(), Containers::IConstValueVector<double>(), Containers::IValueVector<double>(),
      m_Values(other.m_Values)
{
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other)
{
    if (this != &other) {
        // Keep the capacity when it suffices, so that pre-sized items never reallocate.
        m_Values.SetCount(other.GetCount(), false);
        std::copy(other.m_Values.begin(), other.m_Values.end(), m_Values.begin());
    }
    return *this;
}

void CDynamicParamsValues::SetCount(int count)
{
    const int old = m_Values.GetCount();
    m_Values.SetCount(count, false);
    for (int i = old; i < m_Values.GetCount(); ++i)
        m_Values[i] = 0.0;
}

} // namespace Vesk::Audio::DSP
