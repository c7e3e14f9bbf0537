// The audio/MIDI link: building and reading Stream messages of 8 stereo channels (16 streams) at
// 48 kHz in 64-sample blocks, WavPack lossless and raw ("realtime": seconds of audio per
// second), and the time a Stream message takes over a loopback connection into the receive
// state (per iteration, real time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "product/mixer/AudioDataSerialization.h"
#include "product/mixer/CAudioData.h"
#include "product/mixer/CAudioDataSerializer.h"
#include "product/mixer/net/CLightTCPClient.h"
#include "product/mixer/net/ThreadedTCPAudioMIDIServer.h"

namespace {

using Vesk::Audio::CAudioData;
using Vesk::Serialization::CMemDataObject;
namespace DSP = Vesk::Audio::DSP;
namespace Link = Vesk::Audio::IO::TCPIO;

constexpr int kBlock = 64;
constexpr int kChannels = 16;
constexpr double kRate = 48000.0;

std::unique_ptr<CAudioData> NoiseBlock(int channels)
{
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(kRate);
    data->SetSamplesCount(kBlock);
    data->SetChannelsCount(channels);
    if (!data->AllocateSeparate())
        return nullptr;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int c = 0; c < channels; ++c)
        for (int k = 0; k < kBlock; ++k)
            data->GetStream(c).GetSamplesForWriting()[k] = noise(random);
    return data;
}

// One Stream message as the sender builds it, as bytes.
std::vector<unsigned char> EncodeStream(CAudioData& audio, bool wavpack, std::vector<unsigned char>& scratch)
{
    CMemDataObject message;
    (void)message.WriteString("msgType", "Stream");
    if (wavpack) {
        DSP::WavpackStreamSingleFrameEncoder encoder(audio.GetChannelsCount());
        encoder.SetFormat(kBlock, kRate);
        encoder.SetLosslessMode(3);
        scratch.resize(size_t(encoder.GetMaxEncodedSize(kBlock)));
        const int32_t size = encoder.Encode(audio.GetStreams(), scratch.data(), kBlock);
        (void)message.WriteData("wpsAudio", scratch.data(), size_t(size));
    } else {
        CAudioData* slot = &audio;
        Vesk::Audio::CAudioDataSerializer serializer(&slot);
        (void)message.WriteObject("audio", serializer);
    }
    std::vector<unsigned char> bytes(message.GetBinarySize());
    size_t size = bytes.size();
    (void)message.WriteBinary(bytes.data(), size);
    bytes.resize(size);
    return bytes;
}

DSP::IAudioData* MakeAudio(double rate, uint64_t samples, int32_t channels)
{
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(rate);
    data->SetSamplesCount(samples);
    data->SetChannelsCount(channels);
    return data->AllocateSeparate() ? data.release() : nullptr;
}

void ReportRealtime(benchmark::State& state)
{
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBlock / kRate, benchmark::Counter::kIsRate);
}

// range(0): 1 WavPack lossless, 0 raw.
void StreamEncode(benchmark::State& state)
{
    auto audio = NoiseBlock(kChannels);
    std::vector<unsigned char> scratch;
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeStream(*audio, state.range(0) != 0, scratch));
    ReportRealtime(state);
}

void StreamDecode(benchmark::State& state)
{
    auto audio = NoiseBlock(kChannels);
    std::vector<unsigned char> scratch;
    const auto bytes = EncodeStream(*audio, state.range(0) != 0, scratch);
    DSP::WavpackInterleaveBuffer buffer;
    for (auto _ : state) {
        CMemDataObject message;
        size_t size = bytes.size();
        (void)message.ReadBinary(bytes.data(), size);
        unsigned char* wavpack = nullptr;
        int32_t length = 0;
        std::unique_ptr<DSP::IAudioData> decoded;
        if (message.ReadData("wpsAudio", wavpack, length)) {
            decoded.reset(DSP::DecodeWavpackFrame(buffer, wavpack, length, &MakeAudio));
            delete[] wavpack;
        } else {
            CAudioData* raw = nullptr;
            Vesk::Audio::CAudioDataSerializer serializer(&raw);
            (void)message.ReadObject("audio", serializer);
            decoded.reset(raw);
        }
        benchmark::DoNotOptimize(decoded.get());
    }
    ReportRealtime(state);
}

// One Stream message of 64 stereo samples from send until its samples are in the receive state.
void LoopbackTransfer(benchmark::State& state)
{
    Link::ThreadedTCPAudioMIDIServer server("127.0.0.1", 0, kRate);
    if (!server.Start()) {
        state.SkipWithError("no server");
        return;
    }
    Link::AudioReceiveState& receiveState = *server.GetReceiveState();
    receiveState.Allocate(2, 40960);
    server.Activate();
    Link::CLightTCPClient client("127.0.0.1", server.GetBoundPort());
    auto audio = NoiseBlock(2);
    std::vector<unsigned char> scratch;
    const auto bytes = EncodeStream(*audio, state.range(0) != 0, scratch);
    std::vector<float> left(kBlock), right(kBlock);
    const Link::CChannel outputs[2] = {{left.data(), 1}, {right.data(), 1}};
    for (auto _ : state) {
        if (!client.SendFrame(reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size()))) {
            state.SkipWithError("send failed");
            break;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (receiveState.GetBufferedCount() < kBlock && std::chrono::steady_clock::now() < deadline) {
        }
        if (receiveState.GetBufferedCount() < kBlock) {
            state.SkipWithError("message lost");
            break;
        }
        (void)receiveState.Read({outputs, 2, kBlock, nullptr}, false);
        receiveState.Flush();
    }
}

BENCHMARK(StreamEncode)->Arg(1)->Arg(0);
BENCHMARK(StreamDecode)->Arg(1)->Arg(0);
BENCHMARK(LoopbackTransfer)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
