/*
 * Reads parameter values and changed flags with a bounds check at the upper end, so an index
 * beyond a shorter set gives a default.
 */
#include "product/mixer/NetworkFilterParams.h"

#include "audio/dsp/core/FilterKinds.h"

namespace Vesk::Audio::DSP::Filters::NetworkParams {

int32_t Rounded(double value) noexcept
{
    // NaN fails both range tests below and would reach the cast, where its conversion is
    // undefined. Infinities are caught by those tests.
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

double ParamAt(const Containers::IConstValueVector<double>& values, int32_t index, double fallback) noexcept
{
    return index < values.GetCount() ? values.GetAt(index) : fallback;
}

bool IsDirty(const IConstFilterProperties& properties, int kind, int32_t index) noexcept
{
    const auto& flags = properties.GetDirtyFlags(kind);
    return index < flags.GetCount() && flags.GetAt(index).IsDirty();
}

} // namespace Vesk::Audio::DSP::Filters::NetworkParams
