/*
 * Bounds-checked storage for doubles, where the constructors fix the size and both accessors test
 * the index before touching the array.
 */
#include "audio/dsp/core/CParamsValues.h"

namespace Vesk::Audio::DSP {

CParamsValues::CParamsValues(int count, const double* source)
{
    if (count <= 0)
        return;
    m_values.Resize(count);
    for (int i = 0; i < count; ++i)
        m_values[i] = source != nullptr ? source[i] : 0.0;
}

// With an empty other the count is 0, so its data pointer is never read.
CParamsValues::CParamsValues(const CParamsValues& other) : CParamsValues(other.GetCount(), other.m_values.GetData()) {}

double CParamsValues::GetValue(int index) const
{
    return index >= 0 && index < m_values.GetCount() ? m_values[index] : 0.0;
}

void CParamsValues::SetValue(int index, double value)
{
    if (index >= 0 && index < m_values.GetCount())
        m_values[index] = value;
}

} // namespace Vesk::Audio::DSP
