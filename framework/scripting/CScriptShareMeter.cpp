/*
 * Keeps run times in a ring of slices stamped with their absolute number, so outdated entries are
 * recognised without a cleanup pass.
 */
#include "framework/scripting/CScriptShareMeter.h"

namespace Vesk::AngelScriptEngine {

bool CScriptShareMeter::AddRun(Clock::time_point start, Clock::time_point end)
{
    if (m_tripped || end <= start)
        return false;
    const std::int64_t current = end.time_since_epoch() / kSlice;
    // With 50 slots, slices 73 and 123 share slot 23; a differing index means an older lap, whose
    // time is discarded.
    SSlice& slice = m_slices[static_cast<std::size_t>(current) % kSlices];
    if (slice.index != current)
        slice = SSlice{current, {}};
    slice.busy += end - start;
    Clock::duration busy{};
    for (const SSlice& each : m_slices) {
        if (each.index > current - static_cast<std::int64_t>(kSlices))
            busy += each.busy;
    }
    // Exactly 2500 ms does not trip.
    m_tripped = busy > kMaxThreadShareInWindow;
    return m_tripped;
}

void CScriptShareMeter::Reset()
{
    m_slices.fill(SSlice{});
    m_tripped = false;
}

} // namespace Vesk::AngelScriptEngine
