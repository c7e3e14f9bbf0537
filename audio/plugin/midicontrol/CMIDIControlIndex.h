#pragma once

#include <cstdint>
#include <vector>

#include "audio/plugin/ParamPositionFunctions.h"
#include "audio/plugin/midicontrol/IMIDICCSetting.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/Array.h"
#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::Audio::Plugin {

// A snapshot of the enabled input CC settings, sorted into buckets by the MIDI message that can
// match them, so that an incoming event visits only the settings it may drive. Storage is sized
// once for a setting count; Rebuild then allocates nothing and may run on the audio thread. An
// entry's room is written only when a setting takes it: most settings have no MIDI, and their
// room stays untouched.
class CMIDIControlIndex {
public:
    struct CEntry {
        std::int32_t param;
        std::int32_t type;
        std::int32_t channel;
        std::int32_t number;
        CMIDIRange range;
    };

    enum EBucketList : int {
        kControlBuckets = 0,     // 128 buckets by controller (CC, and both controllers of 14-bit CC)
        kNoteBuckets = 128,      // 128 buckets by note (velocity, note on/off, note)
        kPolyBuckets = 256,      // 128 buckets by note (polyphonic pressure)
        kNRPNList = 384,         // every NRPN setting
        kPitchBendList = 385,    // every pitch bend setting
        kChannelTouchList = 386, // every channel pressure setting
        kBucketCount = 387
    };

    // Set-up only (not while processing). Room for `settingCount` settings; empty.
    explicit CMIDIControlIndex(int settingCount);

    using CParams = Containers::IConstVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>;

    // Audio thread: no allocation, no lock. Takes the enabled settings among the first
    // min(settings, params, room), with the parameter positions of their min and max.
    void Rebuild(const Containers::IConstVector<IMIDICCSetting>& settings, const CParams& params) noexcept;

    // Every enabled setting, in parameter order.
    [[nodiscard]] const CEntry* GetEntries() const noexcept { return m_entries.GetData(); }
    [[nodiscard]] int GetEntryCount() const noexcept { return m_entryCount; }
    // The entry indexes of a bucket, in parameter order: [begin, end).
    [[nodiscard]] const std::int32_t* BucketBegin(int bucket) const noexcept
    {
        return m_slots.data() + m_offsets[static_cast<std::size_t>(bucket)];
    }
    [[nodiscard]] const std::int32_t* BucketEnd(int bucket) const noexcept
    {
        return m_slots.data() + m_offsets[static_cast<std::size_t>(bucket) + 1];
    }

private:
    // Up to two buckets of an entry; returns how many.
    static int BucketsOf(const CEntry& entry, int (&buckets)[2]) noexcept;

    Core::Array<CEntry> m_entries{nullptr, true};
    std::vector<std::int32_t> m_slots;
    std::vector<std::int32_t> m_offsets;
    int m_entryCount = 0;
};

} // namespace Vesk::Audio::Plugin
