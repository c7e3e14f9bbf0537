#include "product/effects/SyncDivisions.h"

#include <cmath>

namespace Vesk::Audio::DSP::Filters {

namespace {

// NaN and values below 0 read as 0, values above the last division as the last
// one.
double ClampSyncRate(double syncRate)
{
    constexpr double kLast = kSyncDivisionsCount - 1;
    if (!(syncRate > 0.0))
        return 0.0;
    return syncRate < kLast ? syncRate : kLast;
}

} // namespace

double SyncedFrequency(double syncRate, double quarterNotesPerSecond) noexcept
{
    const double v = ClampSyncRate(syncRate);
    const auto i = static_cast<int>(v);
    const double f = v - static_cast<double>(i);
    const double rate = kSyncDivisionRates[i] + (kSyncDivisionRates[i + 1] - kSyncDivisionRates[i]) * f;
    return rate * quarterNotesPerSecond;
}

double NearestSyncDivisionRate(double syncRate) noexcept
{
    return kSyncDivisionRates[static_cast<int>(std::floor(ClampSyncRate(syncRate) + 0.5))];
}

} // namespace Vesk::Audio::DSP::Filters
