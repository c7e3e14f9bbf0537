/*
 * Keeps values offset by one in zeroed memory. Set widens the written span, and Forget clears that
 * span and makes it empty again.
 */
#include "audio/plugin/midicontrol/CMIDIValueTable.h"

#include <algorithm>
#include <cstring>

#include "audio/dsp/core/ZeroedPages.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::Audio::Plugin {

CMIDIValueTable::CMIDIValueTable(std::size_t count) : m_count(count), m_writtenBegin(count)
{
    // A count of 0 still asks for one slot, so the request is never for zero bytes.
    m_mappedBytes = std::max<std::size_t>(count, 1) * sizeof(std::int32_t);
    m_slots = static_cast<std::int32_t*>(DSP::MapZeroedPages(m_mappedBytes));
    if (m_slots == nullptr) {
        m_fallback.reset(new std::int32_t[std::max<std::size_t>(count, 1)]());
        m_slots = m_fallback.get();
    }
}

CMIDIValueTable::~CMIDIValueTable()
{
    if (m_mappedBytes != 0)
        DSP::UnmapZeroedPages(m_slots, m_mappedBytes);
}

void CMIDIValueTable::Set(std::size_t slot, int value) noexcept
{
    VESK_ASSERT(slot < m_count && value >= -1);
    // A value of 127 is stored as 128, and -1 as 0, just like a slot never set.
    m_slots[slot] = static_cast<std::int32_t>(value) + 1;
    // Setting slots 3 and 10 gives the span [3, 11), so Forget also clears the slots between.
    m_writtenBegin = std::min(m_writtenBegin, slot);
    m_writtenEnd = std::max(m_writtenEnd, slot + 1);
}

void CMIDIValueTable::Forget() noexcept
{
    if (m_writtenBegin < m_writtenEnd)
        std::memset(m_slots + m_writtenBegin, 0, (m_writtenEnd - m_writtenBegin) * sizeof(std::int32_t));
    m_writtenBegin = m_count;
    m_writtenEnd = 0;
}

} // namespace Vesk::Audio::Plugin
