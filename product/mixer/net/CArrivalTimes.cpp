/*
 * Keeps a ring of the latest block arrivals and answers position queries from it. Entries carry
 * numbers from m_first up to m_next that only grow until Clear, and At folds them into the array.
 * Add keeps the ends strictly rising, so Find can stop at the first match, and FindSender reads
 * the entry where Find left the cursor.
 */
#include "product/mixer/net/CArrivalTimes.h"

#include <algorithm>

namespace Vesk::Audio::IO::TCPIO {

void CArrivalTimes::Clear() noexcept
{
    m_first = 0;
    m_next = 0;
    m_cursor = 0;
}

void CArrivalTimes::Add(int64_t end, double arrivalSeconds, uint32_t timeline, int64_t senderEnd) noexcept
{
    // A block of no samples ends where the one before it did: nothing new to tell.
    if (m_next > m_first && At(m_next - 1).end >= end)
        return;
    // Once the ring is full the oldest entry gives way: number 4096 lands in slot 0 and m_first
    // becomes 1.
    m_entries[static_cast<size_t>(m_next % kEntries)] = {end, arrivalSeconds, senderEnd, timeline};
    ++m_next;
    m_first = std::max(m_first, m_next - kEntries);
    m_cursor = std::max(m_cursor, m_first);
}

bool CArrivalTimes::Find(int64_t end, int64_t& blockEnd, double& arrivalSeconds) noexcept
{
    // Positions asked for only grow; a smaller one (after an insertion) walks back.
    while (m_cursor > m_first && At(m_cursor - 1).end >= end)
        --m_cursor;
    while (m_cursor < m_next && At(m_cursor).end < end)
        ++m_cursor;
    if (m_cursor >= m_next)
        return false;
    const Entry& found = At(m_cursor);
    blockEnd = found.end;
    arrivalSeconds = found.arrival;
    return true;
}

bool CArrivalTimes::FindSender(int64_t position, int64_t& senderPosition, uint32_t& timeline) noexcept
{
    int64_t end = 0;
    double arrival = 0.0;
    // The block holding a sample ends beyond it, hence position + 1: with ends 480 and 960, sample
    // 480 is in the second block.
    if (!Find(position + 1, end, arrival))
        return false;
    const Entry& found = At(m_cursor);
    if (found.senderEnd < 0 || found.timeline == 0)
        return false;
    // With end 960, senderEnd 10960 and position 480 this gives 10480.
    senderPosition = found.senderEnd - (found.end - position);
    timeline = found.timeline;
    return true;
}

bool CArrivalTimes::FindEndAtOrBefore(int64_t end, int64_t& blockEnd) const noexcept
{
    for (int64_t i = m_next - 1; i >= m_first; --i)
        if (At(i).end <= end) {
            blockEnd = At(i).end;
            return true;
        }
    return false;
}

} // namespace Vesk::Audio::IO::TCPIO
