// Latency of the standalone engine on the network audio device, against the link's own: a
// paced sender streams a ramp (a) straight to a receive filter, (b) to the device, whose engine
// passes it through and sends it on to a receive filter. The device's own share is (b) minus
// two links of (a); the counters are in samples at 48 kHz with 256-sample blocks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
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
        rx.Param(CNetworkServerFilter::kReceive, 1.0);
        rx.Apply();
        while (!filter.IsServerActive())
            rx.Process();
    }
    CNetworkServerFilter filter;
    TestSupport::CNetworkFilterDriver rx;
};

// Streams paced blocks of a ramp to port and returns the receiver's lag in samples at the end.
double StreamAndMeasure(int port, CReceiver& receiver)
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
    double lag = -1.0;
    for (int block = 0; block < kBlocks; ++block) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(sent / kRate));
        for (int k = 0; k < kBlock; ++k)
            tx.in[0][static_cast<size_t>(k)] = static_cast<float>(sent + k + 1) / 65536.0f;
        tx.Process();
        sent += kBlock;
        receiver.rx.Process();
        received += kBlock;
        const float last = receiver.rx.out[0][kBlock - 1];
        if (last != 0.0f)
            lag = static_cast<double>(received) - std::lround(last * 65536.0f);
    }
    return lag;
}

void LinkAlone(benchmark::State& state)
{
    for (auto _ : state) {
        CReceiver receiver;
        state.counters["latency_samples"] = StreamAndMeasure(receiver.filter.GetListeningPort(), receiver);
    }
}

void NetworkDevice(benchmark::State& state)
{
    for (auto _ : state) {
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
        state.counters["latency_samples"] = StreamAndMeasure(device.GetServerPort(), receiver);
        engine.CloseAudio();
    }
}

BENCHMARK(LinkAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(NetworkDevice)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
