#pragma once
// A receive filter linked to a simulated sender over a simulated network, on a simulated clock:
// minutes of streaming run in seconds, the same at every run. The sender makes blocks of a ramp
// (channel 0 of its sample s holds ((s mod kPeriod) + 0.5) / kPeriod, channel 1 the negative of
// ((s mod 2^24) + 0.5) / 2^24, which tells the saw's period) with a MIDI
// note every few blocks that names its block; its clock may run fast against the receiver's. The
// network delays each block by a mean and a uniform spread and keeps the order; stalls hold back
// the network (everything arrives at the stall's end), the sender (its blocks are made at the
// stall's end, at once) or the receiver's reads (they come at the stall's end, one after another).
// The ramp is a saw of kPeriod samples, so that a resampled sample still tells its position to a
// fraction of a sample (samples next to the saw's edge, where a resampler rings, tell nothing).
// The simulated server writes the arrivals through the link's stream decoder, so drift
// compensation resamples as a real server does. Header-only.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "audio/files/CAudioData.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/net/AudioServerInterface.h"
#include "product/mixer/net/CLinkStreamDecoder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

namespace Vesk::TestSupport {

// The simulated clock of every simulated link (one runs at a time).
inline double g_simulatedSeconds = 0.0;
inline double SimulatedSeconds()
{
    return g_simulatedSeconds;
}

// A server whose arrivals the test writes: a receive state on the simulated clock, fed through
// the link's stream decoder; the sender's values are what the test sets.
class CSimulatedServer : public Audio::IO::TCPIO::AudioServerInterface {
public:
    CSimulatedServer(int port, double rate) : m_state(port), m_decoder(m_state, rate) { m_state.SetClock(&SimulatedSeconds); }
    bool Start() override { return true; }
    void Activate() override { m_active.store(true); }
    Audio::IO::TCPIO::AudioReceiveState* GetReceiveState() override { return &m_state; }
    Audio::IO::TCPIO::AudioReceiveState* GetActiveReceiveState() noexcept override
    {
        return m_active.load() ? &m_state : nullptr;
    }
    void SetResamplingRatio(double ratio) override { m_decoder.SetDriftCorrection(ratio); }
    double GetResamplingRatio() const override { return m_decoder.IsDriftCompensating() ? m_decoder.GetDriftCorrection() : 1.0; }
    void SetDriftCompensation(bool on) override { m_decoder.SetDriftCompensation(on); }
    void SetResamplingQuality(int quality) override { m_decoder.SetResamplingQuality(quality); }
    double GetNetworkLatency() const override { return m_networkMs.load(); }
    double GetClientDelay() const override { return 0.0; }
    double GetSenderExtraDelay() const override { return 0.0; }
    double GetClockOffset() const override { return 0.0; }
    bool IsSynced() const override { return false; }
    void Stop() override {}

    // The one-way delay the sender's round trips tell (ms).
    void SetNetworkLatency(double ms) { m_networkMs.store(ms); }
    void Write(const Audio::DSP::IAudioData& audio, const Containers::IConstVector<Audio::MIDI::IConstMIDIEvent>* events)
    {
        m_decoder.WriteBlock(audio, events, 0.0);
    }
    bool IsCopying() const { return m_decoder.IsCopying(); }

private:
    Audio::IO::TCPIO::AudioReceiveState m_state;
    Audio::IO::TCPIO::CLinkStreamDecoder m_decoder;
    std::atomic<bool> m_active{false};
    std::atomic<double> m_networkMs{0.0};
};

struct CSimulatedLinkSettings {
    double rate = 48000.0;
    int senderBlock = 256;
    int receiverBlock = 256;
    // Where in its period the receiver reads, after the sender's block of the same period.
    double receiverPhase = 0.25;
    double delayMs = 20.0;
    double spreadMs = 5.0;
    // How much faster the sender's clock runs (samples per sample).
    double drift = 0.0;
    bool driftComp = true;
    int bufferTarget = 0;
    int noteEvery = 4;
    unsigned seed = 83;
};

struct CSimulatedStall {
    enum Kind { kNetwork, kSender, kReceiver };
    double at = 0.0;
    double seconds = 0.0;
    Kind kind = kNetwork;
};

// A network thread that a loaded machine holds back: the blocks made from at on arrive later and
// later, up to ms more after seconds, then on time again.
struct CSimulatedHoldBack {
    double at = 0.0;
    double seconds = 0.0;
    double ms = 0.0;
    [[nodiscard]] double Delay(double made) const
    {
        return made >= at && made < at + seconds ? 0.001 * ms * (made - at) / seconds : 0.0;
    }
};

class CSimulatedLink {
public:
    static constexpr int64_t kPeriod = 4096;
    static constexpr int64_t kCoarse = int64_t(1) << 24;
    // Samples this close to the saw's edge tell no position (a resampler rings there).
    static constexpr double kEdge = 400.0;

    // What the receiver's output showed, over the whole run and per second of it.
    struct CSecond {
        double lag = 0.0;      // receiver position minus sender position, least in the second
        double lagMost = 0.0;  // and most
        double reported = 0.0; // the latency the receiver told at the second's end (samples)
        bool heard = false;
        [[nodiscard]] bool IsSteady() const { return heard && lagMost - lag < 1.0; }
    };
    struct CHeard {
        int64_t firstArrival = -1; // receiver position of the first ramp sample
        int64_t silentSamples = 0; // exact silence after the first arrival
        int interruptions = 0;     // runs of samples that do not go on from the one before
        std::vector<CSecond> seconds;
        int notesSent = 0;
        int notesLost = 0;
        int notesDoubled = 0;
        int notesMisplaced = 0; // delivered beside audio other than the sample they came with
    };

    explicit CSimulatedLink(const CSimulatedLinkSettings& settings)
        : m_settings(settings), m_receiver(2, "Lumbra test", false), m_rx(m_receiver, 2, settings.rate, settings.receiverBlock),
          m_random(settings.seed)
    {
        g_simulatedSeconds = 0.0;
        m_receiver.SetServerFactory([this](int, const char*, int port, double rate) {
            auto* server = new CSimulatedServer(port, rate);
            m_server.store(server);
            return server;
        });
        using R = Audio::DSP::Filters::CNetworkServerFilter;
        m_rx.Param(R::kScope, 1);
        m_rx.Param(R::kPort, 0);
        m_rx.Param(R::kDriftComp, settings.driftComp ? 1.0 : 0.0);
        m_rx.Param(R::kBuffer, settings.bufferTarget);
        m_rx.Param(R::kReceive, 1.0);
        m_rx.Apply();
        EXPECT_TRUE(WaitFor([&] {
            m_rx.Process();
            return m_receiver.IsServerActive();
        }));
        m_rx.Process(); // the first read after the server's start resets the state
        m_server.load()->SetNetworkLatency(settings.delayMs);
        m_block.SetSampleRate(settings.rate);
        m_block.SetSamplesCount(uint64_t(settings.senderBlock));
        m_block.SetChannelsCount(2);
        EXPECT_TRUE(m_block.AllocateSeparate());
    }

    void AddStall(CSimulatedStall stall) { m_stalls.push_back(stall); }
    void AddHoldBack(CSimulatedHoldBack hold) { m_holds.push_back(hold); }
    Audio::DSP::Filters::CNetworkServerFilter& Receiver() { return m_receiver; }
    CSimulatedServer& Server() { return *m_server.load(); }
    const CHeard& Heard() const { return m_heard; }

    // Streams until the simulated clock reaches seconds.
    void Run(double seconds)
    {
        while (true) {
            const double arrival = NextArrival();
            const double read = ReadTime(m_reads);
            const double next = std::min(arrival, read);
            if (next > seconds)
                break;
            g_simulatedSeconds = next;
            if (arrival <= read)
                DeliverBlock();
            else
                ReadBlock();
        }
        FinishNotes();
    }

private:
    double Period(int block) const { return block / m_settings.rate; }

    double Held(double t, CSimulatedStall::Kind kind) const
    {
        for (const CSimulatedStall& stall : m_stalls)
            if (stall.kind == kind && t >= stall.at && t < stall.at + stall.seconds)
                return stall.at + stall.seconds;
        return t;
    }

    double ReadTime(int64_t j) const
    {
        const double due = (double(j) + m_settings.receiverPhase) * Period(m_settings.receiverBlock);
        return std::max(Held(due, CSimulatedStall::kReceiver), m_lastRead);
    }

    // The arrival of the next sender block (made on the sender's clock, delayed, in order).
    double NextArrival()
    {
        if (m_nextArrival >= 0.0)
            return m_nextArrival;
        const double made =
            Held(double(m_sent) * Period(m_settings.senderBlock) / (1.0 + m_settings.drift), CSimulatedStall::kSender);
        std::uniform_real_distribution<double> spread(-m_settings.spreadMs, m_settings.spreadMs);
        double delayed = made + (m_settings.delayMs + spread(m_random)) * 0.001;
        for (const CSimulatedHoldBack& hold : m_holds)
            delayed += hold.Delay(made);
        m_nextArrival = std::max(Held(delayed, CSimulatedStall::kNetwork), m_lastArrival);
        return m_nextArrival;
    }

    void DeliverBlock()
    {
        const int n = m_settings.senderBlock;
        const int64_t first = m_sent * n;
        for (int k = 0; k < n; ++k) {
            const float value = (float((first + k) % kPeriod) + 0.5f) / float(kPeriod);
            m_block.GetStream(0).GetSamplesForWriting()[k] = value;
            m_block.GetStream(1).GetSamplesForWriting()[k] = -(float((first + k) % kCoarse) + 0.5f) / float(kCoarse);
        }
        m_events.Clear();
        if (m_settings.noteEvery > 0 && m_sent % m_settings.noteEvery == 0) {
            const int offset = int((m_sent * 37) % n);
            Audio::MIDI::CMIDIEvent note;
            note.SetSize(3);
            note.GetMutableData()[0] = static_cast<unsigned char>(0x90 | ((m_sent >> 14) & 0x0F));
            note.GetMutableData()[1] = static_cast<unsigned char>(m_sent & 0x7F);
            note.GetMutableData()[2] = static_cast<unsigned char>((m_sent >> 7) & 0x7F);
            note.SetTime(offset);
            (void)m_events.ReceiveEvent(note);
            m_notes[m_sent] = CNote{first + offset};
            ++m_heard.notesSent;
        }
        m_server.load()->Write(m_block, &m_events.GetEvents());
        m_lastArrival = m_nextArrival;
        m_nextArrival = -1.0;
        ++m_sent;
    }

    void ReadBlock()
    {
        m_lastRead = g_simulatedSeconds;
        m_rx.midiOut.Clear();
        m_rx.Process();
        const int n = m_settings.receiverBlock;
        const int64_t position = m_reads * n;
        m_positions.assign(size_t(n), -1.0);
        for (int i = 0; i < n; ++i)
            HearSample(position + i, m_rx.out[0][size_t(i)], m_rx.out[1][size_t(i)], size_t(i));
        HearNotes(position);
        ++m_reads;
        const auto second = size_t(double(position + n) / m_settings.rate);
        if (second >= m_heard.seconds.size())
            m_heard.seconds.resize(second + 1);
        m_heard.seconds[second].reported = m_receiver.GetReceiverLatency();
    }

    // The sender position the two channels stand for, -1 next to an edge of either saw; the
    // coarse saw's wraps (every 2^24 samples) are taken as the one nearest to near.
    static double RampPosition(float fine, float coarse, double near)
    {
        const double residue = double(fine) * double(kPeriod) - 0.5;
        const double rough = -double(coarse) * double(kCoarse) - 0.5;
        if (residue < kEdge || residue > double(kPeriod) - kEdge || rough < 2048.0 || rough > double(kCoarse) - 2048.0)
            return -1.0;
        const double wraps = std::round((near - rough) / double(kCoarse));
        const double approximate = rough + wraps * double(kCoarse);
        return residue + double(kPeriod) * std::round((approximate - residue) / double(kPeriod));
    }

    void HearSample(int64_t p, float value, float coarse, size_t index)
    {
        if (m_heard.firstArrival < 0 && value == 0.0f)
            return;
        if (value == 0.0f) {
            ++m_heard.silentSamples;
            m_continuing = false;
            return;
        }
        // The lag is in time: the receiver's position less the sender's at the receiver's rate.
        const double scale = 1.0 + m_settings.drift;
        const double s = RampPosition(value, coarse, (double(p) - m_lag) * scale);
        if (s < 0.0)
            return;
        m_positions[index] = s;
        const double lag = double(p) - s / scale;
        if (m_heard.firstArrival < 0) {
            m_heard.firstArrival = p;
            m_firstHeard = s;
            m_lag = lag;
            m_continuing = true;
        }
        // Resampled samples are a fraction of a sample off; a jump is a whole sample or more.
        const bool goesOn = std::fabs(lag - m_lag) < 0.75;
        if (!goesOn && m_continuing)
            ++m_heard.interruptions;
        m_continuing = goesOn;
        m_lag = lag;
        const auto second = size_t(double(p) / m_settings.rate);
        if (second >= m_heard.seconds.size())
            m_heard.seconds.resize(second + 1);
        CSecond& at = m_heard.seconds[second];
        if (goesOn) {
            at.lag = at.heard ? std::min(at.lag, lag) : lag;
            at.lagMost = at.heard ? std::max(at.lagMost, lag) : lag;
            at.heard = true;
        }
    }

    struct CNote {
        int64_t sample = 0;
        int delivered = 0;
    };

    void HearNotes(int64_t position)
    {
        const auto& events = m_rx.midiOut.GetEvents();
        for (int i = 0; i < events.GetCount(); ++i) {
            const auto& event = events.GetAt(i);
            const unsigned char* data = event.GetData();
            const int64_t block = int64_t(data[1]) | (int64_t(data[2]) << 7) | (int64_t(data[0] & 0x0F) << 14);
            const auto found = m_notes.find(block);
            if (found == m_notes.end())
                continue;
            ++found->second.delivered;
            if (double(found->second.sample) < m_firstHeard)
                continue;
            // At its sample: the audio beside it is the sample the note came with.
            const auto at = size_t(std::clamp<double>(std::floor(event.GetTime()), 0.0, double(m_positions.size() - 1)));
            if (m_positions[at] >= 0.0 && std::fabs(m_positions[at] - double(found->second.sample)) > 1.5)
                ++m_heard.notesMisplaced;
        }
        (void)position;
    }

    // Notes of blocks before the stream began to play, or that the reads could not have reached
    // yet, are not counted.
    void FinishNotes()
    {
        const double heardUpTo = double(m_reads * m_settings.receiverBlock) - m_lag - 0.5 * m_settings.rate;
        for (const auto& [block, note] : m_notes) {
            if (double(note.sample) > heardUpTo || double(note.sample) < m_firstHeard)
                continue;
            if (note.delivered == 0)
                ++m_heard.notesLost;
            else if (note.delivered > 1)
                ++m_heard.notesDoubled;
        }
    }

    CSimulatedLinkSettings m_settings;
    Audio::DSP::Filters::CNetworkServerFilter m_receiver;
    CNetworkFilterDriver m_rx;
    std::atomic<CSimulatedServer*> m_server{nullptr};
    std::mt19937 m_random;
    std::vector<CSimulatedStall> m_stalls;
    std::vector<CSimulatedHoldBack> m_holds;
    Audio::CAudioData m_block;
    Audio::MIDI::CBufferMIDITarget m_events{16};
    std::map<int64_t, CNote> m_notes;
    std::vector<double> m_positions;
    int64_t m_sent = 0;
    int64_t m_reads = 0;
    double m_nextArrival = -1.0;
    double m_lastArrival = 0.0;
    double m_lastRead = 0.0;
    double m_lag = 0.0;
    double m_firstHeard = 0.0;
    bool m_continuing = false;
    CHeard m_heard;
};

} // namespace Vesk::TestSupport
