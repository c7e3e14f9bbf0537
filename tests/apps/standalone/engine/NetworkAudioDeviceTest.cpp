// The engine on the network audio device: a sender streams audio and MIDI to it over 127.0.0.1,
// the engine's callback runs on that stream and its output returns to a receive filter.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/midi/CMIDISystem.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/WaitFor.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using Audio::DSP::Filters::CNetworkClientFilter;
using Audio::DSP::Filters::CNetworkServerFilter;
using TestSupport::WaitFor;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kLocalMachine = 1;

// One period of a 1 kHz sine at 48 kHz, so that every period is bit-identical.
float Sine(long k)
{
    return static_cast<float>(0.5 * std::sin(2.0 * M_PI * static_cast<double>(k % 48) / 48.0));
}

// Makes each sample carry its own index: multiplied by 65536 it gives k back, as 8192 is sent as
// 0.125. A float holds these values exactly up to k = 16777216, about 349 seconds at 48 kHz and
// far beyond the 30 seconds allowed below.
float Ramp(long k)
{
    return static_cast<float>(k) / 65536.0f;
}

TEST(NetworkAudioDevice, TheEngineRunsOnASendersStreamAndReturnsItBitExactWithMIDIBothWays)
{
    // Declared ahead of the audio system, the MIDI system and the engine, so that it outlives
    // them.
    Audio::IO::CNetworkAudioSubSystem network;
    Audio::IO::CNetworkAudioDevice& device = network.GetDevice();
    TestSupport::Standalone::CFakeAudioSystem audio;
    audio.AddSubSystem("ALSA");
    audio.AddExternal(network);
    TestMIDI::FakePortMidi portMidi;
    // The same network object serves the audio system and the MIDI system, which is how notes in
    // the stream reach the engine and return from it.
    Audio::MIDIIO::CMIDISystem midiSystem(&portMidi, &network);

    CNetworkServerFilter receiver(2, "Lumbra test", true);
    TestSupport::CNetworkFilterDriver rx(receiver, 2, kRate, kBlock);
    rx.Param(CNetworkServerFilter::kScope, kLocalMachine);
    rx.Param(CNetworkServerFilter::kPort, 0);
    rx.Param(CNetworkServerFilter::kReceive, 1.0);
    rx.Apply();
    // The receive filter has to be processed for its server to come up, so the wait itself drives
    // it. It was given port 0, and its real port is read once the server is active.
    ASSERT_TRUE(WaitFor([&] {
        rx.Process();
        return receiver.IsServerActive();
    }));
    // The device listens on the first port, where the sender will connect, and returns its output
    // to the second, the receiver's. Both are set before the engine opens the device.
    device.SetServerPort(TestSupport::FreeLoopbackPort());
    device.SetClientPort(receiver.GetListeningPort());

    TestSupport::Standalone::CTestProcessor processor(2, 2);
    // Without the echo no note would come back and the wait below would run out.
    processor.echoMIDI = true;
    CAudioMIDIEngine engine(&audio, &midiSystem, nullptr);
    engine.Init();
    engine.SetProcessor(&processor);
    engine.SetMIDIOutputsMode(CAudioMIDIEngine::kMIDIAll);
    engine.SetSubSystemName("Network Audio");
    engine.SetInputDeviceName("Wayline Slave");
    engine.SetOutputDeviceName("Wayline Slave");
    ASSERT_TRUE(engine.SetBufferSize(kBlock));
    engine.SetSampleRate(kRate);
    engine.OpenAudio(false);
    engine.Start();
    ASSERT_TRUE(engine.IsAudioRunning());

    CNetworkClientFilter sender(2, false);
    TestSupport::CNetworkFilterDriver tx(sender, 2, kRate, kBlock);
    tx.Param(CNetworkClientFilter::kScope, kLocalMachine);
    tx.Param(CNetworkClientFilter::kPort, device.GetServerPort());
    tx.Param(CNetworkClientFilter::kCompression, 1.0);
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();

    std::vector<float> sine;
    std::vector<float> ramp;
    long sent = 0;
    int notesBack = 0;
    const auto start = std::chrono::steady_clock::now();
    // Blocks paced as a device would pace them, until the latest 4096 returned samples continue
    // the sent ramp and sine exactly (the start-up may glitch while the two links prime) and the
    // notes came back.
    auto latestAreExact = [&] {
        // With less than a full window there is nothing to judge yet.
        if (ramp.size() < 4096)
            return false;
        const size_t first = ramp.size() - 4096;
        // The first ramp sample of the window tells which sent sample it was, so the delay of the
        // round trip need not be known. Silence gives 0 and is turned down by the next check.
        const auto origin = static_cast<long>(std::lround(ramp[first] * 65536.0f));
        if (origin <= 0)
            return false;
        for (long k = 0; k < 4096; ++k) {
            const size_t at = first + static_cast<size_t>(k);
            // Compared for equality without a tolerance. Both channels are checked against the
            // same index, so a shift between them fails as well.
            if (ramp[at] != Ramp(origin + k) || sine[at] != Sine(origin + k))
                return false;
        }
        return true;
    };
    const bool done = WaitFor(
        [&] {
            // Block n is due n * 256 / 48000 seconds after the start, one every 5.33 ms. Until
            // then the step returns false and the wait tries again, so the sender neither floods
            // the link nor drifts with the polling.
            const auto due = start + std::chrono::duration<double>(static_cast<double>(sent) / kRate);
            if (std::chrono::steady_clock::now() < due)
                return false;
            for (int k = 0; k < kBlock; ++k) {
                tx.in[0][static_cast<size_t>(k)] = Sine(sent + k);
                tx.in[1][static_cast<size_t>(k)] = Ramp(sent + k);
            }
            // Adds a note in blocks 10, 30, 50 and so on, about every 107 ms, so one lost during
            // the start-up is followed by another.
            if (sent / kBlock % 20 == 10)
                tx.AddNote(10, 60);
            tx.Process();
            sent += kBlock;
            rx.Process();
            sine.insert(sine.end(), rx.out[0].begin(), rx.out[0].end());
            ramp.insert(ramp.end(), rx.out[1].begin(), rx.out[1].end());
            for (int i = 0; i < rx.midiOut.GetCount(); ++i) {
                const unsigned char* bytes = rx.midiOut.GetAt(i).GetData();
                // 0x90 is a note-on on the first MIDI channel and 60 the note sent above; other
                // messages are not counted.
                notesBack += bytes[0] == 0x90 && bytes[1] == 60 ? 1 : 0;
            }
            // Emptied once counted, so that no note is counted twice.
            rx.midiOut.Clear();
            return notesBack > 0 && latestAreExact();
        },
        std::chrono::seconds(30));
    EXPECT_TRUE(done) << "blocks " << processor.blockCount.load() << ", notes back " << notesBack;
    EXPECT_GT(processor.midiInputTotal.load(), 0);
    engine.CloseAudio();
    EXPECT_FALSE(device.IsRunning());
}

} // namespace
