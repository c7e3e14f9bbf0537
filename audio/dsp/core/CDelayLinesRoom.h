#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/dsp/core/CDelayLines.h"
#include "framework/core/containers/TRetiredChain.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::Audio::DSP {

// Longer rings for a set of delay lines whose delay changes while they run, made off the audio
// thread: the thread that runs the lines asks for them (FitDelayLines), another thread makes them
// (Prepare) and the running thread takes them over at its next fit. Until then the lines keep
// the delays they have. Rings are never longer than kMaxDelay: a longer delay is not taken.
//
// Threads: SetChannels and Release at set-up (not while processing); Prepare on any thread but
// the one running the lines (it may allocate and lock); FitDelayLines on the thread running the
// lines (no allocation, no free, no lock).
class CDelayLinesRoom {
public:
    // The longest delay a ring is made for (about 21.8 s at 48 kHz).
    static constexpr int32_t kMaxDelay = int32_t(1) << 20;

    CDelayLinesRoom() = default;
    CDelayLinesRoom(const CDelayLinesRoom&) = delete;
    CDelayLinesRoom& operator=(const CDelayLinesRoom&) = delete;
    ~CDelayLinesRoom();

    // Set-up: the lines' channel count; forgets any wish and frees what was made or retired.
    void SetChannels(int32_t channels);
    // Set-up: frees what was made or retired and forgets any wish.
    void Release();

    // The running thread: a wish is waiting to be made.
    [[nodiscard]] bool IsWanted() const noexcept
    {
        return m_wanted.load(std::memory_order_acquire) > m_made.load(std::memory_order_acquire);
    }
    // Makes the rings the last wish asked for (nothing when none waits); frees the storage the
    // lines gave back.
    void Prepare();

    // Every channel's ring made to hold `delay` when it does not yet: with room made, taken over;
    // without, asked for (true in *asked when this call made the wish). True when every ring
    // holds the delay; the channels' delays are not changed.
    bool FitDelayLines(CDelayLines& line, int32_t delay, bool* asked) noexcept;
    // FitDelayLines, telling agent (may be null) of a new wish: Execute runs on this thread and
    // must neither block nor allocate, unless it makes the room at once (an offline owner), in
    // which case the rings are taken over in this call.
    bool FitDelayLinesOrAsk(CDelayLines& line, int32_t delay, Core::ICommand* agent) noexcept;

private:
    struct CStorage {
        int32_t capacity = 0;
        std::vector<Core::TCircularBuffer<float>::Storage> rings;
        // Storage retired before this one, freed with it.
        CStorage* older = nullptr;
    };

    std::mutex m_lock;
    int32_t m_channels = 0;
    // The ring size asked for, and the largest one made or taken.
    std::atomic<int32_t> m_wanted{0};
    std::atomic<int32_t> m_made{0};
    std::atomic<CStorage*> m_prepared{nullptr};
    // Storage the lines gave back (or a room too small to take), retired by the running thread
    // for Prepare or set-up to free.
    Core::TRetiredChain<CStorage> m_retired;
};

} // namespace Vesk::Audio::DSP
