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
#include "product/mixer/net/CReceivedMIDIQueue.h"

namespace Vesk::Audio::IO::TCPIO {

// Where a received stream meets whoever plays it. One producer (a server thread, or a sender's
// audio thread in the Application scope) writes blocks; one consumer (an audio thread) reads
// them, priming on a steady amount of buffered audio and counting underruns and overruns as
// dropouts. Two locks: the names lock guards the names, the buffer lock everything else; no
// one holds both. Write and Read allocate nothing once Allocate has sized the rings. Received
// MIDI events timed kMIDIHorizonSeconds or more ahead of the read position are dropped: a sender
// cannot fill the event queue with events that would never come due.
//
// With an adaptive target (the consumer's choice, for a buffer target of 0 in real time) the
// priming level follows the measured lateness of arrivals: the level covers the spread the last
// seconds showed, with a margin; an underrun raises it at once by its shortfall and the margin,
// and it then falls slowly. The first priming of a stream waits until kLearnSeconds of arrivals
// were seen. A stream that comes much faster than real time is primed as with a fixed target.
// Every real-time priming measures how long its newest sample waited since it
// arrived, so the latency told follows each priming.
class AudioReceiveState {
public:
    static constexpr const char* kNotConnected = "[NOT CONNECTED]";
    static constexpr double kMIDIHorizonSeconds = 4.0;
    static constexpr double kLearnSeconds = 0.5;
    // Added to the measured spread of lateness: half of it, and this much.
    static constexpr double kMarginSeconds = 0.002;
    // How fast a level raised by an underrun falls again: seconds of level per second read.
    static constexpr double kFallRate = 0.0001;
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
    // Any thread: whether a buffer target of 0 follows the measured lateness (real-time reads only).
    void SetAdaptiveTarget(bool adaptive) { m_adaptive.store(adaptive); }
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
    [[nodiscard]] bool IsAutomatic(bool pullMode) const
    {
        return !pullMode && m_bufferTarget.load() == 0 && m_adaptive.load() && !m_lateness.IsFasterThanRealTime();
    }
    [[nodiscard]] int AutomaticLevel(int n) const;
    void RaiseAfterUnderrun(int n, int buffered);
    void Prime(int level, int n, bool pullMode, bool countGiven);
    void MeasureWait();
    void CopyOut(const CReceiveReadBlock& block, int n, int buffered);
    void DeliverMIDI(const CReceiveReadBlock& block, int n);
    [[nodiscard]] bool Consume(int n, int buffered, bool pullMode);
    void ForgetArrivals();
    void CountDropout();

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

    // The adaptive target: arrivals measured, the level an underrun raised and when (in samples
    // read), and whether this stream has been learned.
    std::atomic<bool> m_adaptive{false};
    Clock m_clock;
    CArrivalLateness m_lateness;
    int64_t m_writtenSamples = 0;
    CReadTimes m_arrivalsSinceRead;
    CReadTimes m_lastReadTimes;
    int64_t m_readSamples = 0;
    double m_raisedLevel = 0.0;
    int64_t m_raisedAt = 0;
    bool m_learned = false;
};

} // namespace Vesk::Audio::IO::TCPIO
