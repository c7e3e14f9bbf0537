#pragma once
// What a watch hears of the frame signal of CJackPeer (every sample names its own frame), sample
// by sample: the lag of every sample once the signal came back, the least and most lag of every
// second, the silent samples, and the events with the frames they happened at: silent runs,
// moves of the lag, samples that name no frame, the server's xruns and the cycles the watch
// missed.
//
// Samples that name no frame and a lag that keeps moving come in stretches: a crossfade, or a
// stretch the receiver resampled, where every sample is a blend of two. Such a stretch is one
// run of events: the event of its first disturbed sample, then, once the lag has held for
// kSteadyFrames, one closing event, a move to the lag it held (or, when it held the lag it had
// before, the run's last disturbed frame). So the log's room for kEvents events lasts a run of
// hours; an event beyond it is counted (GetDroppedEvents), not kept.
//
// Threads: Reset before the first sample; Hear and the notes on one thread (the watch's process
// callback); the getters on any thread while it runs.
#include <atomic>
#include <cstdint>
#include <vector>

namespace Vesk::TestSupport::Standalone {

class CSignalLog {
public:
    static constexpr int kEvents = 1 << 16;
    // A run of disturbed samples ends once the lag has held this long.
    static constexpr int64_t kSteadyFrames = 256;

    struct CSecond {
        std::atomic<int64_t> least{-1};
        std::atomic<int64_t> most{-1};
    };
    enum class EEvent : int { kSilence = 1, kJump = 2, kXRun = 3, kForeign = 4, kMissed = 5 };
    struct CEvent {
        EEvent kind = EEvent::kSilence;
        int64_t frame = 0; // the watch's own frame (xruns: when the callback ran next)
        int64_t lag = 0;   // jumps: the lag after it; missed cycles: the frames the watch never saw
    };

    // Room for the figures of seconds seconds (at least one) and for kEvents events; forgets
    // everything heard before.
    void Reset(int seconds);
    // The frames' rate, which numbers the seconds: until it is set, no second's figures are
    // counted. Any thread, before the signal comes back.
    void SetSampleRate(uint32_t rate) { m_sampleRate.store(rate); }
    // The sample the watch's input received at its frame.
    void Hear(int64_t frame, float sample);
    void NoteXRun(int64_t frame) { Note(EEvent::kXRun, frame, 0); }
    void NoteMissed(int64_t frame, int64_t frames) { Note(EEvent::kMissed, frame, frames); }

    // Any thread.
    [[nodiscard]] int64_t GetFirstHeard() const { return m_firstHeard.load(); }
    [[nodiscard]] int64_t GetSilentSamples() const { return m_silentSamples.load(); }
    [[nodiscard]] int64_t GetCurrentLag() const { return m_lag.load(); }
    // The lag of second s of the watch's frames (-1 when nothing came back in it).
    [[nodiscard]] int64_t GetLeastLag(int second) const;
    [[nodiscard]] int64_t GetMostLag(int second) const;
    [[nodiscard]] std::vector<CEvent> GetEvents() const;
    [[nodiscard]] int64_t GetDroppedEvents() const { return m_droppedEvents.load(); }

private:
    void Note(EEvent kind, int64_t frame, int64_t lag);
    // A sample that names no frame (kForeign), or a move of the lag to lag (kJump): the first of
    // a run is noted, the others only extend it.
    void Disturb(EEvent kind, int64_t frame, int64_t lag);
    // The lag has held (or the signal went silent): the run's closing event.
    void EndRun();
    void CountLag(int64_t frame, int64_t lag);

    std::vector<CSecond> m_seconds;
    std::atomic<uint32_t> m_sampleRate{0};
    std::atomic<int64_t> m_firstHeard{-1};
    std::atomic<int64_t> m_silentSamples{0};
    std::atomic<int64_t> m_lag{-1};
    bool m_silent = false;
    // The run of disturbed samples under way: its disturbances, the frame of its last one, and
    // the lag the events noted so far leave the reader at.
    int64_t m_runDisturbances = 0;
    int64_t m_runLast = 0;
    int64_t m_notedLag = -1;
    std::vector<CEvent> m_events; // kEvents of them, made by Reset
    std::atomic<int> m_eventCount{0};
    std::atomic<int64_t> m_droppedEvents{0};
};

} // namespace Vesk::TestSupport::Standalone
