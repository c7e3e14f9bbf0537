/*
 * Builds a bucket table by counting sort. BucketsOf maps an entry to zero, one or two buckets, and
 * Rebuild asks it twice per entry, first to count and then to place, so both passes must get the
 * same answer. m_offsets says where each bucket starts in m_slots, and m_slots holds indexes into
 * m_entries, not parameter indexes.
 */
#include "audio/plugin/midicontrol/CMIDIControlIndex.h"

#include <algorithm>

namespace Vesk::Audio::Plugin {

// Two slots per setting, because a 14-bit CC is listed in two buckets. The extra offset gives the
// last bucket an end.
CMIDIControlIndex::CMIDIControlIndex(int settingCount)
    : m_slots(2 * static_cast<std::size_t>(std::max(settingCount, 0))), m_offsets(kBucketCount + 1, 0)
{
    m_entries.SetCapacity(std::max(settingCount, 0));
}

int CMIDIControlIndex::BucketsOf(const CEntry& entry, int (&buckets)[2]) noexcept
{
    const int number = entry.number;
    // A number outside 0 to 127 still writes buckets[0], but the returned 0 tells the caller to
    // ignore it.
    const bool byte = number >= 0 && number <= 127;
    switch (entry.type) {
    case IMIDICCSetting::kCC: buckets[0] = kControlBuckets + number; return byte ? 1 : 0;
    case IMIDICCSetting::kCC14Bit: {
        // Either controller of a pair names the same control: 7 and 39 both give coarse 7 and so
        // buckets 7 and 39. Number 64 gives 32 and is listed nowhere.
        const int coarse = number >= 32 ? number - 32 : number;
        if (coarse < 0 || coarse > 31)
            return 0;
        buckets[0] = kControlBuckets + coarse;
        buckets[1] = kControlBuckets + coarse + 32;
        return 2;
    }
    case IMIDICCSetting::kNRPN: buckets[0] = kNRPNList; return 1;
    case IMIDICCSetting::kNoteVelocity:
    case IMIDICCSetting::kNoteOnOff:
    case IMIDICCSetting::kNote: buckets[0] = kNoteBuckets + number; return byte ? 1 : 0;
    case IMIDICCSetting::kPolyTouch: buckets[0] = kPolyBuckets + number; return byte ? 1 : 0;
    case IMIDICCSetting::kPitchBend: buckets[0] = kPitchBendList; return 1;
    case IMIDICCSetting::kChannelTouch: buckets[0] = kChannelTouchList; return 1;
    default: return 0;
    }
}

void CMIDIControlIndex::Rebuild(const Containers::IConstVector<IMIDICCSetting>& settings, const CParams& params) noexcept
{
    const int count = std::min({settings.GetCount(), params.GetCount(), m_entries.GetAllocated()});
    m_entries.Resize(0);
    m_entryCount = 0;
    for (int i = 0; i < count; ++i) {
        const IMIDICCSetting& setting = settings.GetAt(i);
        if (!setting.IsMIDIEnabled())
            continue;
        m_entries.Resize(m_entryCount + 1);
        CEntry& entry = m_entries[m_entryCount++];
        // The entry keeps the parameter index i, since disabled settings leave gaps: with only
        // settings 0 and 2 enabled, entry 1 has param 2.
        entry = CEntry{i, setting.GetType(), setting.GetChannel(), setting.GetNumber(), CMIDIRange::FromSetting(setting)};
        ResolvePositions(params.GetAt(i).GetInfo(), entry.range);
    }
    // Counting sort of the entries into their buckets; entry order is parameter order.
    std::fill(m_offsets.begin(), m_offsets.end(), 0);
    int buckets[2] = {0, 0};
    for (int e = 0; e < m_entryCount; ++e) {
        const int n = BucketsOf(m_entries[e], buckets);
        for (int b = 0; b < n; ++b)
            ++m_offsets[static_cast<std::size_t>(buckets[b]) + 1];
    }
    for (std::size_t b = 1; b < m_offsets.size(); ++b)
        m_offsets[b] += m_offsets[b - 1];
    // Fill from each bucket's start; m_offsets[b] runs to the end of bucket b, then is moved back.
    for (int e = 0; e < m_entryCount; ++e) {
        const int n = BucketsOf(m_entries[e], buckets);
        for (int b = 0; b < n; ++b)
            m_slots[static_cast<std::size_t>(m_offsets[static_cast<std::size_t>(buckets[b])]++)] = e;
    }
    // In that example filling leaves 2, 2, 3, 3, and this shift brings back 0, 2, 2, 3. It runs
    // downwards so that no offset is overwritten before it has been moved.
    for (std::size_t b = m_offsets.size() - 1; b > 0; --b)
        m_offsets[b] = m_offsets[b - 1];
    m_offsets[0] = 0;
}

} // namespace Vesk::Audio::Plugin
