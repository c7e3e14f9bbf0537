// Two mixers linked through their bus B1 on the loopback interface: the sending mixer learns the
// network latency and reports it to its host only while every active strip is synced; the
// receiving mixer forgets the received channels when its busses are lowered. MIDI received on a
// bus leaves the mixer only while that bus is the master clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/filters/CBypassFilter.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CDelayRelay.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"

using PluginsFilters::CNetMixer;
using namespace Vesk::Audio::DSP;

namespace {

constexpr int kBlock = 64;
constexpr int kLocalMachine = 1;

// One mixer with its property set and its block, driven by parameter name.
struct Driven {
    explicit Driven(int samples = kBlock) : mixer(false, 4, 2), block(4, 4, samples)
    {
        mixer.Setup(StripFilterTest::MakeSetup(samples), 48000.0);
        values.InitFromFilterDefaults(mixer);
        for (int kind : {kStringsKind, kCustomPropertiesKind})
            for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
                values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
        block.FillSines();
    }
    void Set(const std::string& name, double value)
    {
        const auto& params = mixer.GetInputParamsInfo();
        for (int i = 0; i < params.GetCount(); ++i) {
            if (name == params.GetAt(i).GetName()) {
                values.GetParamsValues().SetAt(i, value);
                values.GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
                return;
            }
        }
        ADD_FAILURE() << name;
    }
    void Apply()
    {
        mixer.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    void Process()
    {
        block.data.midiOutput = &midiOut;
        block.ResetOutputs();
        mixer.Process(block.data);
    }

    CNetMixer mixer;
    StripFilterTest::Block block;
    CFilterProperties values;
    Vesk::Audio::MIDI::CBufferMIDITarget midiOut{1024};
};

TEST(NetMixerLink, HostHearsTheNetworkLatencyOnlyWhileAllStripsAreSynced)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    Driven receiving;
    Driven sending;
    receiving.mixer.GetReceiver(0)->SetNetworkListenAddress("127.0.0.1");
    receiving.Set("B1 Scope", kLocalMachine);
    receiving.Set("B1 Rcv Port", 0);
    receiving.Set("B1 Receive", 1);
    receiving.Apply();
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        receiving.Process();
        return receiving.mixer.GetReceiver(0)->GetListeningPort() > 0 && receiving.mixer.GetReceiver(0)->IsServerActive();
    }));
    sending.Set("B1 Scope", kLocalMachine);
    sending.Set("B1 Send Port", receiving.mixer.GetReceiver(0)->GetListeningPort());
    sending.Set("B1 Send", 1);
    sending.Set("IN1 Timing", 1);
    sending.Apply();
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        sending.Process();
        receiving.Process();
        return sending.mixer.GetSender(0)->GetCurrentLatency() >= 1.0;
    }));
    // A block distributes the send latency stored before it (the send filter stores a fresh one
    // during the block): compare with the value of the same block.
    const double network = sending.mixer.GetSender(0)->GetCurrentLatency();
    sending.Process();
    const int synced = sending.mixer.GetLatency();
    // The network-latency stage carries the network part in the chain's own sum.
    EXPECT_NEAR(sending.mixer.GetNetworkLatencyStage()->GetLatency(), network, 2.0);

    // A second, live strip: the host is no longer told of the network part.
    sending.Set("Inputs", 2);
    sending.Apply();
    sending.Process();
    const int oneLive = sending.mixer.GetLatency();
    EXPECT_GT(sending.mixer.GetNetworkLatencyStage()->GetLatency(), 0) << "a strip is still synced";

    sending.Set("Inputs", 1);
    sending.Set("IN1 Timing", 0);
    sending.Apply();
    sending.Process();
    const int live = sending.mixer.GetLatency();
    EXPECT_EQ(sending.mixer.GetNetworkLatencyStage()->GetLatency(), 0);
    EXPECT_GT(synced, live);
    EXPECT_NEAR(synced - live, network, 2.0);
    EXPECT_EQ(oneLive, live);

    // Lowering "Busses" on the receiving side makes B1 forget the channels it received.
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        sending.Process();
        receiving.Process();
        return receiving.mixer.GetReceiver(0)->GetReceivedChannelCount() > 0;
    }));
    receiving.Set("Busses", 1);
    receiving.Apply();
    EXPECT_EQ(receiving.mixer.GetReceiver(0)->GetReceivedChannelCount(), 0);
}

// A send filter of its own (MIDI on) streams notes to the plug-in mixer's B1 on 127.0.0.1.
TEST(NetMixerLink, OnlyTheMasterClockBusPassesItsMIDI)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    using Vesk::Audio::DSP::Filters::CNetworkClientFilter;
    using Vesk::Audio::DSP::Filters::CNetworkServerFilter;
    using Vesk::TestSupport::WaitFor;
    Driven mixer;
    CNetworkServerFilter* receiver = mixer.mixer.GetReceiver(0);
    receiver->SetNetworkListenAddress("127.0.0.1");
    mixer.Set("B1 Scope", kLocalMachine);
    mixer.Set("B1 Rcv Port", 0);
    mixer.Set("B1 Receive", 1);
    mixer.Set("Busses", 3);
    mixer.Apply();
    ASSERT_TRUE(WaitFor([&] {
        mixer.Process();
        return receiver->GetListeningPort() > 0 && receiver->IsServerActive();
    }));
    CNetworkClientFilter sender(2, false);
    Vesk::TestSupport::CNetworkFilterDriver tx(sender, 2, 48000.0, kBlock);
    tx.Param(CNetworkClientFilter::kScope, kLocalMachine);
    tx.Param(CNetworkClientFilter::kPort, receiver->GetListeningPort());
    tx.Param(CNetworkClientFilter::kSend, 1);
    tx.Apply();

    // One sender block with a note of the given pitch, then one mixer block.
    auto step = [&](int pitch) {
        tx.AddNote(0, static_cast<unsigned char>(pitch));
        tx.Process();
        mixer.midiOut.Clear();
        mixer.Process();
    };
    // The notes of the given pitch that the mixer put out in the last block.
    auto count = [&](int pitch) {
        int found = 0;
        for (int i = 0; i < mixer.midiOut.GetCount(); ++i)
            found += mixer.midiOut.GetEvents().GetAt(i).GetData()[1] == pitch ? 1 : 0;
        return found;
    };
    auto openBus1 = [&](int pitch, int& late) {
        mixer.Set("Master Clock", 0); // "Bus 1"
        mixer.Apply();
        return WaitFor([&] {
            step(61);
            late += count(pitch);
            return count(61) > 0;
        });
    };
    int late = 0;
    ASSERT_TRUE(openBus1(-1, late));

    // "None", "Local" and another active bus: the notes sent meanwhile never leave the mixer
    // while the choice holds. Notes still in the receive buffer may leave once B1 is master
    // again, but not all of them: the others were taken and dropped.
    constexpr int kClosedBlocks = 400;
    struct Case {
        const char* name;
        int choice;
        int pitch;
    };
    for (const Case& c : {Case{"None", -2, 40}, Case{"Local", -1, 41}, Case{"Bus 2", 1, 42}}) {
        SCOPED_TRACE(c.name);
        mixer.Set("Master Clock", c.choice);
        mixer.Apply();
        int leaked = 0;
        for (int i = 0; i < kClosedBlocks; ++i) {
            step(c.pitch);
            leaked += count(c.pitch);
        }
        EXPECT_EQ(leaked, 0);
        late = 0;
        ASSERT_TRUE(openBus1(c.pitch, late));
        EXPECT_LT(late, kClosedBlocks);
    }
}

// Seven busses from one sender into one receiver, each over a network of a delay of its own (the
// sender's IN1 on every bus): the receiver plays them at one lag, to the sample, so that their sum
// at its master is the sender's signal seven times over. A block that comes late on a loaded
// machine is covered and its bus spliced back, and the others follow it: the sum of such a block
// and the two after it is not the sender's, and the alignment is judged on the blocks that every
// bus played from its stream.
TEST(NetMixerLink, TheBussesOfOneSenderPlayAlignedToTheSample)
{
    static constexpr const char* kCountNames[] = {"covered", "dropped", "repeated", "splices", "starts"};
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    constexpr int kNetworkBusses = 7;
    constexpr int kPeriod = 256;
    Driven receiving(kPeriod);
    Driven sending(kPeriod);
    receiving.Set("Busses", kNetworkBusses + 1);
    for (int b = 1; b <= kNetworkBusses; ++b) {
        const std::string bus = "B" + std::to_string(b);
        receiving.Set(bus + " Scope", kLocalMachine);
        receiving.Set(bus + " Rcv Port", 0);
        receiving.Set(bus + " Receive", 1);
    }
    receiving.Apply();
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        receiving.Process();
        for (int b = 0; b < kNetworkBusses; ++b)
            if (!receiving.mixer.GetReceiver(b)->IsServerActive())
                return false;
        return true;
    }));
    std::vector<std::unique_ptr<Vesk::TestSupport::CDelayRelay>> relays;
    sending.Set("Busses", kNetworkBusses + 1);
    for (int b = 1; b <= kNetworkBusses; ++b) {
        relays.push_back(std::make_unique<Vesk::TestSupport::CDelayRelay>(receiving.mixer.GetReceiver(b - 1)->GetListeningPort(),
                                                                          2.0 + 3.0 * b, 1.0, unsigned(b)));
        const std::string bus = "B" + std::to_string(b);
        sending.Set(bus + " Scope", kLocalMachine);
        sending.Set(bus + " Send Port", relays.back()->GetPort());
        sending.Set(bus + " Send", 1);
    }
    sending.Apply();
    for (auto& channel : receiving.block.in)
        std::fill(channel.begin(), channel.end(), 0.0f);
    // The sender's IN1 carries a ramp whose sum over seven busses is exact in a float and far
    // below full scale.
    constexpr int64_t kRamp = int64_t(1) << 22;
    const auto ramp = [&](int64_t s) { return float(s % (kRamp / 64) + 1) / float(kRamp); };
    const double seconds = 20.0;
    const auto blocks = int64_t(seconds * 48000.0 / kPeriod);
    const auto period =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(kPeriod / 48000.0));
    // What every bus's playout covered, dropped, repeated, spliced, began and ended so far: a
    // change since the last block, or a bus whose playout ended, tells that some bus did not play
    // its stream whole in it.
    bool allPlaying = false;
    const auto playoutCounts = [&] {
        std::vector<int64_t> counts;
        allPlaying = true;
        for (int b = 0; b < kNetworkBusses; ++b) {
            const auto c = receiving.mixer.GetReceiver(b)->GetPlayoutCounts();
            counts.insert(counts.end(), {c.concealed, c.dropped, c.repeated, int64_t(c.splices), int64_t(c.starts)});
            allPlaying = allPlaying && c.starts > c.stops;
        }
        return counts;
    };
    // Both mixers run in the same cycles; a cycle the test machine holds up moves the cycles after
    // it (as an audio server's do) instead of running them at once to catch up.
    auto start = std::chrono::steady_clock::now();
    int64_t whole = 0;
    int64_t checked = 0;
    int64_t judged = 0;
    double previous = 0.0;
    std::vector<int64_t> counts = playoutCounts();
    // Per bus, the blocks of the last half in which each count moved, and the blocks in which
    // some bus did not play: what kept the blocks from being judged.
    std::vector<int64_t> changes(counts.size(), 0);
    int64_t notPlaying = 0;
    // Blocks that may still show a change: the other busses follow a bus's move within two
    // blocks (a bus reads the lag of the busses that ran before it in the same block, of the
    // others in the next, and a splice it plans plays in its next block).
    int disturbed = 2;
    for (int64_t j = 0; j < blocks; ++j) {
        const auto due = start + j * period;
        std::this_thread::sleep_until(due);
        if (std::chrono::steady_clock::now() - due > period)
            start += std::chrono::steady_clock::now() - due;
        for (auto& channel : sending.block.in)
            for (int k = 0; k < kPeriod; ++k)
                channel[size_t(k)] = ramp(j * kPeriod + k);
        sending.Process();
        receiving.Process();
        const std::vector<int64_t> now = playoutCounts();
        if (j >= blocks / 2)
            for (size_t i = 0; i < now.size(); ++i)
                changes[i] += now[i] != counts[i] ? 1 : 0;
        notPlaying += j >= blocks / 2 && !allPlaying ? 1 : 0;
        const bool calm = now == counts && disturbed == 0 && allPlaying;
        disturbed = now != counts ? 2 : std::max(disturbed - 1, 0);
        counts = now;
        if (j < blocks / 2)
            continue;
        ++judged;
        if (!calm) {
            previous = 0.0;
            continue;
        }
        // The last half: every sample is seven of one sample of the ramp, the one after the
        // sample before.
        for (int k = 0; k < kPeriod; ++k) {
            const double sum = double(receiving.block.out[0][size_t(k)]) * double(kRamp);
            const double one = sum / kNetworkBusses;
            ++checked;
            whole += one >= 1.0 && one == std::floor(one) && (one == previous + 1.0 || one == 1.0 || previous == 0.0) ? 1 : 0;
            previous = one;
        }
    }
    std::string moved;
    for (size_t i = 0; i < changes.size(); ++i)
        if (changes[i] > 0)
            moved += " B" + std::to_string(i / 5 + 1) + ":" + kCountNames[i % 5] + " " + std::to_string(changes[i]);
    EXPECT_GE(checked, judged * kPeriod / 4) << "fewer than a quarter of the blocks were played whole by every bus; blocks "
                                             << "in which a count moved:" << moved << "; some bus not playing in " << notPlaying;
    // On a machine loaded beyond its cores a bus may still be a block late to follow.
    EXPECT_GT(double(whole), 0.995 * double(checked))
        << whole << " of " << checked << " samples of blocks every bus played whole were a whole sum of one ramp sample";
}

} // namespace
