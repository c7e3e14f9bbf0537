#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace Vesk::Audio::IO::TCPIO {

// When each of the last blocks of a received stream arrived: the stream position its last sample
// ends at (samples written since the stream began) and its arrival time. A reader asks when the
// block that completes a stream position came, and how long that block was; positions it asks
// for never go back between clears, so a cursor walks the entries once. Fixed storage: no
// allocation, no lock (its owner's lock guards it).
class CArrivalTimes {
public:
    static constexpr int kEntries = 4096;

    // Forgets every arrival.
    void Clear() noexcept;
    // One block that ends at end (its samples up to end, exclusive) arrived at arrivalSeconds;
    // when its sender told it, it ends at senderEnd on the sender's time line timeline.
    void Add(int64_t end, double arrivalSeconds, uint32_t timeline = 0, int64_t senderEnd = -1) noexcept;

    // The first block that ends at or beyond end: where it ends and when it came; false when no
    // such block is known (not arrived yet, or forgotten).
    [[nodiscard]] bool Find(int64_t end, int64_t& blockEnd, double& arrivalSeconds) noexcept;
    // The end of the last block that ends at or before end; false when none is kept.
    [[nodiscard]] bool FindEndAtOrBefore(int64_t end, int64_t& blockEnd) const noexcept;
    // Where the sample at position lies on its sender's time line, and which; false when its
    // block is not kept or its sender told none.
    [[nodiscard]] bool FindSender(int64_t position, int64_t& senderPosition, uint32_t& timeline) noexcept;

private:
    struct Entry {
        int64_t end = 0;
        double arrival = 0.0;
        int64_t senderEnd = -1;
        uint32_t timeline = 0;
    };

    [[nodiscard]] const Entry& At(int64_t index) const { return m_entries[static_cast<size_t>(index % kEntries)]; }

    std::array<Entry, kEntries> m_entries{};
    int64_t m_first = 0; // index of the oldest entry kept
    int64_t m_next = 0;  // index of the next entry written
    int64_t m_cursor = 0;
};

} // namespace Vesk::Audio::IO::TCPIO
