#pragma once
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "audio/dsp/core/TCircularBuffer.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/CPreciseCPUWatch.h"
#include "product/mixer/net/AudioReceiveBlocks.h"
#include "product/mixer/net/CArrivalLateness.h"
#include "product/mixer/net/CArrivalTimes.h"
#include "product/mixer/net/CLateBlockCover.h"
#include "product/mixer/net/CReceivedMIDIQueue.h"

namespace Vesk::Audio::IO::TCPIO {

// Where a received stream meets whoever plays it. One producer (a server thread, or a sender's
// audio thread in the Application scope) writes blocks; one consumer (an audio thread) reads
// them. Two locks: the names lock guards the names, the buffer lock everything else; no one holds
// both. Write and Read allocate nothing once Allocate has sized the rings. Received MIDI events
// timed kMIDIHorizonSeconds or more ahead of the read position are dropped: a sender cannot fill
// the event queue with events that would never come due.
//
// Reads come in two kinds. Plain reads (pull mode, offline, or a consumer that did not ask for
// continuous playout) prime on a steady amount of buffered audio, output silence while unprimed
// and count underruns and overruns as dropouts, priming again at the next read that finds enough.
//
// Continuous playout (the receive filter's real-time reads) never outputs a gap once it plays:
// - the playout offset (how long after its stream time a sample is played) follows what the
//   recent reads needed: the latest arrival of the blocks that completed them, over the last
//   seconds, leaving out the two worst seconds (a stall), with a margin and under a ceiling; a
//   fixed buffer target keeps its amount of buffered audio above the usual need instead;
// - a block that comes too late is covered: the last samples played go on back and forth
//   (faded out after kConcealFullSeconds), and the stream crossfades back in when enough has
//   come, dropping what is older than the offset wanted (a backlog after a stall);
// - the offset moves towards what is wanted by dropping or repeating a few milliseconds at a
//   crossfade, at most kSpliceSeconds each kDecisionSeconds, never by a gap;
// - reads of even blocks that no longer end where the blocks end (after resampled, uneven ones)
//   drop up to the next block's end, since they wait for that whole block anyway, and the block
//   of wait the uneven ones took is dropped too once their needs are out of the window;
// - every MIDI event is delivered once: those of dropped samples at the splice, none of repeated
//   ones twice;
// - the latency told follows the offset after every change, both ways.
class AudioReceiveState {
public:
    static constexpr const char* kNotConnected = "[NOT CONNECTED]";
    static constexpr double kMIDIHorizonSeconds = 4.0;
    // Continuous playout: the first start waits until this much of the stream's arrivals was
    // seen; the margin kept above the recent need; the ceiling of the offset above the usual need.
    static constexpr double kLearnSeconds = 0.5;
    static constexpr double kMarginSeconds = 0.002;
    static constexpr double kCeilingSeconds = 0.4;
    // The worst seconds of the recent needs that the offset wanted leaves out (stalls).
    static constexpr int kOutlierSeconds = 2;
    // The offset is compared with what is wanted every kDecisionSeconds; beyond kToleranceSeconds
    // it moves by at most kSpliceSeconds at a crossfade of kCrossfadeSamples.
    static constexpr double kDecisionSeconds = 1.0;
    static constexpr double kToleranceSeconds = 0.0015;
    static constexpr double kSpliceSeconds = 0.005;
    static constexpr int kCrossfadeSamples = 128;
    // A late block is covered from the last kConcealSourceSamples played; the cover keeps its
    // level for kConcealFullSeconds, then fades out over kConcealFadeSeconds.
    static constexpr int kConcealSourceSamples = 1024;
    static constexpr double kConcealFullSeconds = 0.3;
    static constexpr double kConcealFadeSeconds = 0.2;
    // For kCatchUpSeconds after a cover, a backlog of a block or more older than the offset wanted
    // is dropped at once.
    static constexpr double kCatchUpSeconds = 1.0;
    // Seconds on a steady clock; tests give their own.
    using Clock = double (*)();

    explicit AudioReceiveState(int port);
    AudioReceiveState(const AudioReceiveState&) = delete;
    AudioReceiveState& operator=(const AudioReceiveState&) = delete;

    // Set-up only (not while processing): channel count rings of capacity samples (rounded up to
    // a power of two), and as many empty channel names.
    void Allocate(int channelCount, int capacity);

    // Producer thread: no allocation; takes the buffer lock, then runs the data command.
    void Write(const CReceiveWriteBlock& block, double transferTimeMs) noexcept;
    // Audio thread: no allocation; takes the buffer lock. True when a full block was delivered.
    [[nodiscard]] bool Read(const CReceiveReadBlock& block, bool pullMode, int* availableCount = nullptr) noexcept;
    // Any thread: back to unprimed with nothing measured, for the consumer's sample rate; the
    // events a previous sender left are dropped.
    void Reset(double sampleRate);
    // Any thread: empties the buffered audio and events, keeping the jitter estimate once primed.
    void Flush();
    // Any thread: latency in samples for a network delay of delayMs.
    [[nodiscard]] double GetLatency(bool offline, double delayMs);

    // Names, any thread (names lock).
    void SetServerName(const char* name);
    void SetClientName(const char* name);
    [[nodiscard]] std::string GetServerName();
    [[nodiscard]] std::string GetClientName();
    // Any thread, never waits nor allocates (the audio thread's copies): calls read(const char*)
    // with the name unless another thread holds the names; answers whether it did.
    template <class Read>
    bool TryReadServerName(Read&& read)
    {
        return TryReadName(m_serverName, read);
    }
    template <class Read>
    bool TryReadClientName(Read&& read)
    {
        return TryReadName(m_senderName, read);
    }
    [[nodiscard]] int GetChannelNameCount();
    // Any thread, never waits nor allocates: when the names changed since the last take, calls
    // read(int index, const char* name) for every channel name, clears the change and answers
    // true; false when nothing changed or another thread holds the names (the change is kept).
    template <class Read>
    bool TryTakeChannelNames(Read&& read)
    {
        if (!m_namesLock.TryLock())
            return false;
        const bool changed = std::exchange(m_namesChanged, false);
        for (size_t i = 0; changed && i < m_channelNames.size(); ++i)
            read(static_cast<int>(i), m_channelNames[i].c_str());
        m_namesLock.Unlock();
        return changed;
    }
    [[nodiscard]] std::string GetChannelName(int index);
    // Stores the name when index is in range and it differs; sets names changed.
    void SetChannelName(int index, const char* name);
    // Returns names changed and clears it.
    [[nodiscard]] bool TakeNamesChanged();

    // Any thread.
    [[nodiscard]] int GetBufferTarget() const;
    void SetBufferTarget(int samples) { m_bufferTarget.store(samples); }
    [[nodiscard]] double GetFillLevel() const { return m_fillLevel.load(); }
    // When the last read ran (the state's clock, seconds), and the earliest lateness of the
    // blocks written since the read before it (arrival minus the stream time of the block's last
    // sample), when any were.
    struct CReadTimes {
        double readSeconds = 0.0;
        double earliestLateness = 0.0;
        bool arrived = false;
    };
    // Audio thread (the reader's own figures): no allocation, no lock.
    [[nodiscard]] const CReadTimes& GetLastReadTimes() const { return m_lastReadTimes; }
    // What the last continuous read played of a stream whose sender tells its time line: the time
    // line, the lag it played at (the read's position on the consumer's time line less the
    // sender's position of the sample it began with) and the lag its own needs ask for.
    struct CLinkLag {
        uint32_t timeline = 0;
        int64_t lag = -1;
        int64_t needed = -1;
        // It could not come down to the lag of the sender's other streams.
        bool held = false;
    };
    // Audio thread (the reader's own figures): no allocation, no lock.
    [[nodiscard]] const CLinkLag& GetLinkLag() const { return m_linkLag; }
    [[nodiscard]] int GetDropoutCount() const { return m_dropoutCount.load(); }
    void ResetDropoutCount() { m_dropoutCount.store(0); }
    [[nodiscard]] double GetMIDIActivity() const { return m_midiActivity.load(); }
    [[nodiscard]] bool IsConnected() const { return m_connected.load(); }
    void SetConnected(bool connected) { m_connected.store(connected); }
    [[nodiscard]] bool IsPrimed() const { return m_primed.load(); }
    [[nodiscard]] int GetBufferedCount();
    [[nodiscard]] double GetStreamTime();
    [[nodiscard]] double GetJitterEstimate();
    [[nodiscard]] int GetBlockLength();
    [[nodiscard]] int GetBufferLatency();
    [[nodiscard]] int GetPrimingLevel();
    [[nodiscard]] int GetLastChannelCount();
    [[nodiscard]] int GetPort() const { return m_port; }
    [[nodiscard]] int GetQueuedMIDICount();

    // Any thread: the Application scope's sender sets these on its audio thread every block
    // while the receiver's audio thread reads them.
    void SetAcceptMIDI(bool accept) { m_acceptMIDI.store(accept); }
    void SetAcceptAudio(bool accept) { m_acceptAudio.store(accept); }
    // Set-up only (not while processing).
    void SetMIDIActivityDecay(double samples) { m_midiActivityDecay = samples; }
    // How far beyond the priming level the buffer may fill before it counts as an overrun.
    void SetOverrunFactor(double factor) { m_overrunFactor = factor; }
    // Any thread: whether real-time reads play continuously (see above); a change takes effect
    // at the next priming.
    void SetContinuousPlayout(bool continuous) { m_continuous.store(continuous); }
    // Continuous playout, any thread: the stream samples dropped and repeated at splices and
    // covered after late blocks, and the playouts begun and ended, since the last reset (inspection).
    struct CPlayoutCounts {
        int64_t dropped = 0;
        int64_t repeated = 0;
        int64_t concealed = 0;
        int splices = 0;
        int starts = 0; // playouts begun
        int stops = 0;  // playouts ended (a cover faded out, a flush): silent until the next start
    };
    [[nodiscard]] CPlayoutCounts GetPlayoutCounts();
    // The playout offset wanted and the one played, in samples above the usual need (0 until
    // playing); inspection.
    [[nodiscard]] double GetWantedWait();
    [[nodiscard]] double GetPlayedWait();
    // Set-up only (not while processing).
    void SetClock(Clock clock) { m_clock = clock; }
    void SetResamplerLatency(double samples);
    void SetExtraLatency(double samples);
    void SetDataCommand(Core::ICommand* command) { m_dataCommand = command; }
    void SetResetCommand(Core::ICommand* command) { m_resetCommand = command; }
    void SetFlushCommand(Core::ICommand* command) { m_flushCommand = command; }

private:
    void NoteArrival(double arrivalSeconds, double streamSeconds);
    void AppendEvents(const CReceiveWriteBlock& block);
    [[nodiscard]] double MIDIHorizon() const;
    void AppendAudio(const CReceiveWriteBlock& block);
    void ClampToRings();
    void NotePacketLength(double arrival);
    void Prime(int level, int n, bool pullMode, bool countGiven);
    void MeasureWait();
    void CopyOut(const CReceiveReadBlock& block, int n, int buffered);
    void DeliverMIDI(const CReceiveReadBlock& block, int n);
    [[nodiscard]] bool Consume(int n, int buffered, bool pullMode);
    void ForgetArrivals();
    void CountDropout();
    [[nodiscard]] int ReadIndexOf(int64_t position) const;

    // Continuous playout (AudioReceivePlayout.cpp), under the buffer lock.
    [[nodiscard]] bool ReadContinuous(const CReceiveReadBlock& block, int n, double now);
    void NoteLinkLag(const CReceiveReadBlock& block, int64_t start);
    [[nodiscard]] bool DecideAligned();
    [[nodiscard]] bool DecideBlockEnds(int n);
    [[nodiscard]] bool GiveBackUnevenWait();
    [[nodiscard]] int64_t Position() const { return m_writtenSamples - m_buffered; }
    [[nodiscard]] bool StartPlayout(int n, double now);
    void MoveTo(int64_t position, int outputOffset, MIDI::IMIDITarget* midi);
    [[nodiscard]] double WantedOffset(int n) const;
    void TryResume(int n, double now, MIDI::IMIDITarget* midi);
    void CatchUp(int n, double now, MIDI::IMIDITarget* midi);
    [[nodiscard]] int64_t AlignedStart(int64_t position, int n) const;
    // Whether blocks of uneven lengths came over the last window (at the last read).
    [[nodiscard]] bool IsUneven() const { return m_lastReadTimes.readSeconds - m_unevenAt <= CArrivalLateness::kWindowSeconds; }
    void ApplySplice(int n, MIDI::IMIDITarget* midi);
    void Render(const CReceiveReadBlock& block, int n);
    void ConsumePlayed(int count, int outputOffset, MIDI::IMIDITarget* midi);
    void PlayMIDI(int count, int outputOffset, bool atOnce, MIDI::IMIDITarget* midi);
    void CopyRun(const CReceiveReadBlock& block, int from, int count);
    void StoreFrame(const CReceiveReadBlock& block, int k, const float* frame) const;
    void FadeRun(const CReceiveReadBlock& block, int from, int count);
    void CoverRun(const CReceiveReadBlock& block, int from, int count);
    void BeginCover();
    void NoteNeed(int64_t position, int n, double now);
    void Decide(int n, double now);
    void StopPlayout();
    [[nodiscard]] double ContinuousLatency(bool offline, double delayMs) const;

    template <class Read>
    bool TryReadName(const std::string& name, Read& read)
    {
        if (!m_namesLock.TryLock())
            return false;
        read(name.c_str());
        m_namesLock.Unlock();
        return true;
    }

    System::CCriticalSection m_namesLock;
    std::string m_senderName;
    std::string m_serverName;
    std::vector<std::string> m_channelNames;
    bool m_namesChanged = true;

    std::atomic<int> m_bufferTarget{0};
    std::atomic<double> m_fillLevel{0.0};
    std::atomic<int> m_dropoutCount{0};
    std::atomic<bool> m_acceptMIDI{true};
    std::atomic<bool> m_acceptAudio{true};
    std::atomic<double> m_midiActivity{0.0};
    double m_midiActivityDecay = 1.0;
    int m_port;
    std::atomic<int> m_primingLevel{0};
    int m_bufferLatency = 0;
    double m_resamplerLatency = 0.0;
    double m_extraLatency = 0.0;
    double m_overrunFactor = 2.0;
    int m_lastChannelCount = 0;
    std::atomic<bool> m_connected{false};

    System::CCriticalSection m_bufferLock;
    std::vector<Core::TCircularBuffer<float>> m_rings;
    int m_readIndex = 0;
    CReceivedMIDIQueue m_midi;
    int m_buffered = 0;
    std::atomic<bool> m_primed{false};
    bool m_wasPrimed = false;
    bool m_jitterFrozen = false;
    Core::ICommand* m_dataCommand = nullptr;
    Core::ICommand* m_resetCommand = nullptr;
    Core::ICommand* m_flushCommand = nullptr;
    int m_lastPacketLength = 0;
    System::CPreciseCPUWatch m_streamWatch;
    double m_initialTransferTime = 0.0;
    double m_jitterEstimate = 0.0;
    double m_streamTime = 0.0;
    int m_blockLength = 0;
    double m_sampleRate = 0.0;

    // Arrivals measured (for the latency told and for continuous playout).
    Clock m_clock;
    CArrivalLateness m_lateness;
    int64_t m_writtenSamples = 0;
    CReadTimes m_arrivalsSinceRead;
    CReadTimes m_lastReadTimes;

    // Continuous playout. Stream positions count the samples written since the stream began;
    // the read position is m_writtenSamples - m_buffered.
    std::atomic<bool> m_continuous{false};
    bool m_playingContinuous = false;
    CArrivalTimes m_arrivalTimes;
    // What each read needed: the offset at which the block completing it had just come.
    CArrivalLateness m_needs;
    CLateBlockCover m_cover;
    int64_t m_coverPosition = 0;
    int64_t m_outputSamples = 0;
    int64_t m_playedSamples = 0;
    // Stream samples beyond the read position whose events were delivered (after a repeat), and
    // samples cut off by a full ring whose events are still to be delivered.
    int64_t m_midiAhead = 0;
    int64_t m_midiSkipped = 0;
    int m_midiDelivered = 0;
    // The crossfade from the path left (the cover, or another stream position) into the one played.
    int m_fadeLeft = 0;
    bool m_fadeFromCover = false;
    int64_t m_fadeFrom = 0;
    // The played offset (seconds from stream time to play time, the least since the last decision
    // and the nominal one), the one wanted, when the last decision was, the splice planned (> 0
    // drops, < 0 repeats), and for a fixed target the wait above the usual need.
    double m_offsetLeast = 0.0;
    bool m_offsetSeen = false;
    double m_offset = 0.0;
    double m_wanted = 0.0;
    double m_decisionAt = 0.0;
    double m_catchUpUntil = 0.0;
    int64_t m_splice = 0;
    bool m_spliceExact = false;
    // The splice planned brings the reads back to the ends of the stream's blocks.
    bool m_spliceToBlockEnds = false;
    CLinkLag m_linkLag;
    int64_t m_alignedLag = -1;
    // The lag this stream could not leave for the lower one of the sender's other streams (its
    // samples had not come): it asks for it as its need until its next decision (-1: none).
    int64_t m_heldLag = -1;
    double m_fixedWait = -1.0;
    // The shortest block of the last window, and when it last came.
    int64_t m_shortestPacket = 0;
    double m_shortestAt = 0.0;
    // When the last block of an uneven length came, and whether the next read decides at once.
    double m_unevenAt = -1e9;
    // The last stretch of uneven blocks added a block of wait that is not given back yet.
    bool m_unevenWaitOwed = false;
    bool m_decideNow = false;
    CPlayoutCounts m_counts;
    // One sample of every ring, of the path played and of the path left (made at Allocate).
    std::vector<float> m_frame;
    std::vector<float> m_fadeFrame;
};

} // namespace Vesk::Audio::IO::TCPIO
