/*
 * Builds, copies and resizes a list of doubles in which no entry is left undefined: construction
 * and growth both go through SetCount, which zeroes what it adds.
 */
#include "audio/dsp/core/CDynamicParamsValues.h"

#include <algorithm>

namespace Vesk::Audio::DSP {

CDynamicParamsValues::CDynamicParamsValues(int count, const Containers::IConstValueVector<double>* source)
{
    SetCount(count);
    // A count of 5 with a source of 3 copies indices 0 to 2 and leaves 3 and 4 at 0.0.
    if (source)
        for (int i = 0, n = std::min(count, source->GetCount()); i < n; ++i)
            m_values[i] = source->GetAt(i);
}

CDynamicParamsValues::CDynamicParamsValues(const CDynamicParamsValues& other)
    : Containers::IConstCount(), Containers::IConstValueVector<double>(), Containers::IValueVector<double>(),
      m_values(other.m_values)
{
}

CDynamicParamsValues& CDynamicParamsValues::operator=(const CDynamicParamsValues& other)
{
    if (this != &other) {
        // Keep the capacity when it suffices, so that pre-sized items never reallocate.
        m_values.SetCount(other.GetCount(), false);
        std::copy(other.m_values.begin(), other.m_values.end(), m_values.begin());
    }
    return *this;
}

void CDynamicParamsValues::SetCount(int count)
{
    // Read before the resize so that only added entries are zeroed; when shrinking, the loop does
    // not run.
    const int old = m_values.GetCount();
    m_values.SetCount(count, false);
    for (int i = old; i < m_values.GetCount(); ++i)
        m_values[i] = 0.0;
}

} // namespace Vesk::Audio::DSP
