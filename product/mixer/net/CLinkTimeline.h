#pragma once
#include <array>
#include <atomic>
#include <cstdint>

namespace Vesk::Audio::IO::TCPIO {

// A mixer's time line for the link: where each of its blocks begins (a count of the samples it
// processed), under a number of its own that tells it apart from other mixers' time lines. Its
// send filters stamp their streams with it, so that a receiver knows which samples of several
// streams a sender made at the same moment; its receive filters align the streams of one sender on
// it: each publishes in a place of its own the lag it plays the stream at (receiver position less
// sender position) and the lag its own needs ask for; the one of a sender's streams that needs the
// most leads, and the others play at its lag, to the sample, so that busses from one sender sum
// as the sender mixed them. A stream that could not come down to that lag (its samples had not
// come) tells so, and the others, the leader too, play at its lag until it no longer does.
//
// Threads: BeginBlock on the audio thread before the mixer's filters run; everything else on the
// audio thread or the mixer's worker threads during the block (atomics, no lock, no allocation).
class CLinkTimeline {
public:
    static constexpr int kPlaces = 8;
    static constexpr int64_t kNone = -1;

    CLinkTimeline();
    CLinkTimeline(const CLinkTimeline&) = delete;
    CLinkTimeline& operator=(const CLinkTimeline&) = delete;

    // The time line's number: never 0.
    [[nodiscard]] uint32_t GetId() const { return m_id; }
    // Audio thread, before the block's filters run.
    void BeginBlock(int32_t samples) noexcept
    {
        m_position.store(m_next, std::memory_order_release);
        m_next += samples > 0 ? samples : 0;
    }
    // The position of the running block's first sample.
    [[nodiscard]] int64_t GetBlockPosition() const { return m_position.load(std::memory_order_acquire); }

    // A receiver's place (0 to kPlaces - 1): it plays the time line sender (0: none) at lag, its
    // own needs ask for needed, and held tells that it could not come down to the lag it was to
    // play at.
    void Publish(int place, uint32_t sender, int64_t lag, int64_t needed, bool held = false) noexcept;
    // The lag place is to play sender's time line at: the lag of the place that plays it and needs
    // the most (the lower place of equal ones), or, when places that play it are held above that
    // lag, the highest lag of them; kNone when that is place's own or none plays it.
    [[nodiscard]] int64_t GetAlignedLag(int place, uint32_t sender) const noexcept;

private:
    struct CPlace {
        std::atomic<uint32_t> sender{0};
        std::atomic<int64_t> lag{kNone};
        std::atomic<int64_t> needed{kNone};
        std::atomic<bool> held{false};
    };

    uint32_t m_id;
    int64_t m_next = 0;
    std::atomic<int64_t> m_position{0};
    std::array<CPlace, kPlaces> m_places{};
};

} // namespace Vesk::Audio::IO::TCPIO
