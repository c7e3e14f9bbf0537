// Latency of the standalone engine on the network audio device, against the link's own, in one
// run: a paced sender streams a ramp (a) straight to a receive filter, (b) to the device, whose
// engine passes it through and sends it on, with the same settings as (a)'s sender, to a receive
// filter like (a)'s (both with a fixed "Rcv Buffer"). The last hop of (b) is (a); what (b) adds
// to it is the device's own share: its receiving (clocked by the stream it receives) and its
// engine's pass. Counters in samples at 48 kHz with 256-sample blocks: "link" (a),
// "device_path" (b), "device_share" (b) - (a).
// Both outputs are checked once: from its arrival on, the ramp must come out whole and unchanged.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/midi/CMIDISystem.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "product/mixer/net/CNetworkAudioDevice.h"
#include "tests/support/LoopbackPort.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/mixer/CNetworkFilterDriver.h"
#include "tests/support/standalone/CFakeAudioDevices.h"
#include "tests/support/standalone/CTestProcessor.h"

namespace {

using namespace Vesk;
using Audio::DSP::Filters::CNetworkClientFilter;
using Audio::DSP::Filters::CNetworkServerFilter;

constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
constexpr int kBlocks = 400;

struct CReceiver {
    CReceiver() : filter(1, "bench", true), rx(filter, 1, kRate, kBlock)
    {
        rx.Param(CNetworkServerFilter::kScope, 1);
        rx.Param(CNetworkServerFilter::kPort, 0);
        // A fixed buffer: the last hop costs the same in (a) and (b), whatever each path's jitter
        // would make an automatic target learn.
        rx.Param(CNetworkServerFilter::kBuffer, 2.0 * kBlock);
        rx.Param(CNetworkServerFilter::kReceive, 1.0);
        rx.Apply();
        while (!filter.IsServerActive())
            rx.Process();
    }
    CNetworkServerFilter filter;
    TestSupport::CNetworkFilterDriver rx;
};

// What a receiver put out of the ramp: its lag in samples, and the samples, from the ramp's
// arrival on, that were not the ramp's at that lag.
struct CHeard {
    double lag = -1.0;
    long wrong = 0;
};

// Streams paced blocks of a ramp to port and checks what the receiver puts out.
CHeard StreamAndMeasure(int port, CReceiver& receiver)
{
    CNetworkClientFilter sender(1, false);
    TestSupport::CNetworkFilterDriver tx(sender, 1, kRate, kBlock);
    tx.Param(CNetworkClientFilter::kScope, 1);
    tx.Param(CNetworkClientFilter::kPort, port);
    tx.Param(CNetworkClientFilter::kCompression, 1.0);
    tx.Param(CNetworkClientFilter::kSend, 1.0);
    tx.Apply();
    const auto start = std::chrono::steady_clock::now();
    long sent = 0;
    long received = 0;
    CHeard heard;
    for (int block = 0; block < kBlocks; ++block) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(sent / kRate));
        for (int k = 0; k < kBlock; ++k)
            tx.in[0][static_cast<size_t>(k)] = static_cast<float>(sent + k + 1) / 65536.0f;
        tx.Process();
        sent += kBlock;
        receiver.rx.Process();
        for (int k = 0; k < kBlock; ++k) {
            const float value = receiver.rx.out[0][static_cast<size_t>(k)];
            if (heard.lag < 0.0 && value == 0.0f)
                continue;
            const long position = received + k;
            if (heard.lag < 0.0)
                heard.lag = static_cast<double>(position + 1 - std::lround(value * 65536.0f));
            if (value != static_cast<float>(position + 1 - static_cast<long>(heard.lag)) / 65536.0f)
                ++heard.wrong;
        }
        received += kBlock;
    }
    return heard;
}

CHeard LinkAlone()
{
    CReceiver receiver;
    return StreamAndMeasure(receiver.filter.GetListeningPort(), receiver);
}

CHeard ThroughTheNetworkDevice()
{
    CReceiver receiver;
    Audio::IO::CNetworkAudioSubSystem network;
    Audio::IO::CNetworkAudioDevice& device = network.GetDevice();
    device.SetServerPort(TestSupport::FreeLoopbackPort());
    device.SetClientPort(receiver.filter.GetListeningPort());
    TestSupport::Standalone::CFakeAudioSystem audio;
    audio.AddExternal(network);
    TestMIDI::FakePortMidi portMidi;
    Audio::MIDIIO::CMIDISystem midiSystem(&portMidi, &network);
    TestSupport::Standalone::CTestProcessor processor(1, 1);
    VeskExt::StandAlonePlugin::CAudioMIDIEngine engine(&audio, &midiSystem, nullptr);
    engine.Init();
    engine.SetProcessor(&processor);
    engine.SetInputDeviceName(Audio::IO::CNetworkAudioDevice::kName);
    engine.SetOutputDeviceName(Audio::IO::CNetworkAudioDevice::kName);
    (void)engine.SetBufferSize(kBlock);
    engine.SetSampleRate(kRate);
    engine.OpenAudio(false);
    engine.Start();
    const CHeard heard = StreamAndMeasure(device.GetServerPort(), receiver);
    engine.CloseAudio();
    return heard;
}

void NetworkDeviceShare(benchmark::State& state)
{
    for (auto _ : state) {
        const CHeard link = LinkAlone();
        const CHeard path = ThroughTheNetworkDevice();
        if (link.lag < 0.0 || path.lag < 0.0 || link.wrong != 0 || path.wrong != 0) {
            std::fprintf(stderr, "link: lag %.0f, %ld wrong; device path: lag %.0f, %ld wrong\n", link.lag, link.wrong, path.lag,
                         path.wrong);
            state.SkipWithError("a receiver's output is not the ramp sent");
            return;
        }
        state.counters["link"] = link.lag;
        state.counters["device_path"] = path.lag;
        state.counters["device_share"] = path.lag - link.lag;
    }
}

BENCHMARK(NetworkDeviceShare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
