/*
 * Turns clock ticks and millisecond windows into seconds, each rounded through float before it
 * widens back to double.
 */
#include "framework/datamodel/objects/OverTimeHistory.h"

namespace Vesk::DataModel::Objects {

double ElapsedSeconds(const IHostClock& clock, std::uint64_t start)
{
    const double ticks = static_cast<double>(clock.Now() - start);
    // With numer 125 and denom 3, 24000000 ticks give 1 second.
    return static_cast<float>(ticks * clock.GetNumer() * 0.001 / (clock.GetDenom() * 1000000.0));
}

double DurationSeconds(int milliseconds)
{
    milliseconds = std::clamp(milliseconds, 0, kMaxOverTimeDurationMs);
    return static_cast<float>(static_cast<float>(milliseconds) * 0.001f);
}

} // namespace Vesk::DataModel::Objects
