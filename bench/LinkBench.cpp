// The audio/MIDI link: building and reading Stream messages of 8 stereo channels (16 streams) at
// 48 kHz in 64-sample blocks, WavPack lossless and raw ("realtime": seconds of audio per
// second; encoded as the send filter does, with one encoder kept in its mode, and checked once
// against the samples they carry), and the time a Stream message takes over a loopback connection into the receive
// state (per iteration, real time). The references, measured in the same run, are WavPack alone on
// the same kind of samples: per 64-sample block of all 16 channels (one context, as fast as the
// library packs blocks that short) and in one long call per channel (one second each), in the
// library's fastest mode and in the mode the link's encoder uses. And the receive filter's read of a
// block from the receive state with its MIDI queue full, against the same read with it empty.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "audio/dsp/core/WavpackStreamBaseEncoder.h"
#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataSerializer.h"
#include "audio/midi/CBufferMIDITarget.h"
#include "audio/midi/CMIDIEvent.h"
#include "bench/WavpackLibraryReference.h"
#include "framework/core/serialization/CMemDataObject.h"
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

// What the send filter keeps between messages: one encoder, set up for each message in the
// filter's lossless mode (0), and the encoded bytes' buffer.
struct CSender {
    std::unique_ptr<DSP::WavpackStreamSingleFrameEncoder> encoder;
    std::vector<unsigned char> scratch;
};

// One Stream message as the sender builds it, as bytes.
std::vector<unsigned char> EncodeStream(CAudioData& audio, bool wavpack, CSender& sender)
{
    CMemDataObject message;
    (void)message.WriteString("msgType", "Stream");
    if (wavpack) {
        const int channels = audio.GetChannelsCount();
        if (!sender.encoder || sender.encoder->GetChannelsCount() != channels)
            sender.encoder = std::make_unique<DSP::WavpackStreamSingleFrameEncoder>(channels);
        sender.encoder->SetFormat(kBlock, kRate);
        sender.encoder->SetLosslessMode(0);
        sender.scratch.resize(size_t(kBlock) * size_t(channels) * 8 + 1024);
        const int32_t size = sender.encoder->Encode(audio.GetStreams(), sender.scratch.data(), kBlock);
        (void)message.WriteData("wpsAudio", sender.scratch.data(), size_t(size));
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

void ReportRealtime(benchmark::State& state, int samplesPerIteration = kBlock)
{
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * samplesPerIteration / kRate, benchmark::Counter::kIsRate);
}

// A Stream message's samples as the receiver reads them; null when unreadable.
std::unique_ptr<DSP::IAudioData> DecodeStream(const std::vector<unsigned char>& bytes, DSP::WavpackInterleaveBuffer& buffer)
{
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
    return decoded;
}

// Whether the message carries the block's samples exactly (both ways are lossless).
bool CarriesExactly(const std::vector<unsigned char>& bytes, const CAudioData& audio)
{
    DSP::WavpackInterleaveBuffer buffer;
    const auto decoded = DecodeStream(bytes, buffer);
    if (!decoded || decoded->GetSamplesCount() != kBlock || decoded->GetStreams().GetCount() != audio.GetChannelsCount())
        return false;
    for (int c = 0; c < audio.GetChannelsCount(); ++c)
        if (std::memcmp(decoded->GetStreams().GetAt(c).GetSamples(), audio.GetStreams().GetAt(c).GetSamples(),
                        sizeof(float) * kBlock) != 0)
            return false;
    return true;
}

// range(0): 1 WavPack lossless, 0 raw.
void StreamEncode(benchmark::State& state)
{
    auto audio = NoiseBlock(kChannels);
    CSender sender;
    if (!CarriesExactly(EncodeStream(*audio, state.range(0) != 0, sender), *audio)) {
        state.SkipWithError("decoded samples differ");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeStream(*audio, state.range(0) != 0, sender));
    ReportRealtime(state);
}

void StreamDecode(benchmark::State& state)
{
    auto audio = NoiseBlock(kChannels);
    CSender sender;
    const auto bytes = EncodeStream(*audio, state.range(0) != 0, sender);
    if (!CarriesExactly(bytes, *audio)) {
        state.SkipWithError("decoded samples differ");
        return;
    }
    DSP::WavpackInterleaveBuffer buffer;
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeStream(bytes, buffer).get());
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
    CSender sender;
    const auto bytes = EncodeStream(*audio, state.range(0) != 0, sender);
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

// The receive filter's audio-thread read: one 256-sample block of two channels with its MIDI
// from the receive state, with the state's event queue empty (0) or full (1). The full queue
// holds 40,960 events inside the horizon that come due only after the blocks read between two
// refills, so both variants deliver the same (nothing) and differ only in what waits. Only the
// read is timed; the sender's writes and the refills are not.
void ReceiveStateRead(benchmark::State& state)
{
    constexpr int kRead = 256;
    constexpr int kCapacity = 40960;
    constexpr int kBlocksPerFill = 400;
    const bool full = state.range(0) != 0;
    Link::AudioReceiveState receive(0);
    receive.Allocate(2, kCapacity);
    std::vector<float> in(kRead, 0.25f), left(kRead), right(kRead);
    const Link::CConstChannel streams[2] = {{in.data(), 1}, {in.data(), 1}};
    const Link::CChannel outputs[2] = {{left.data(), 1}, {right.data(), 1}};
    Vesk::Audio::MIDI::CBufferMIDITarget flood(kCapacity), sink(1024);
    Vesk::Audio::MIDI::CMIDIEvent note;
    note.GetMutableData()[0] = 0x90;
    note.GetMutableData()[1] = 60;
    note.GetMutableData()[2] = 100;
    for (int i = 0; i < kCapacity; ++i) {
        note.SetTime(kRead * (kBlocksPerFill + 2) + 2 * i);
        (void)flood.ReceiveEvent(note);
    }
    const auto refill = [&] {
        receive.Reset(kRate);
        receive.Write({streams, 2, kRead, full ? &flood.GetEvents() : nullptr}, 0.0);
    };
    refill();
    if (full && receive.GetQueuedMIDICount() != kCapacity) {
        state.SkipWithError("queue not full");
        return;
    }
    int blocks = 0;
    for (auto _ : state) {
        if (++blocks == kBlocksPerFill) {
            refill();
            blocks = 0;
        }
        receive.Write({streams, 2, kRead, nullptr}, 0.0);
        sink.Clear();
        const auto start = std::chrono::steady_clock::now();
        const bool read = receive.Read({outputs, 2, kRead, &sink}, false);
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["queued"] = receive.GetQueuedMIDICount();
}

namespace Reference = Vesk::Bench::WavpackReference;

constexpr int kLong = 48000; // samples per channel of the long calls

// kChannels channels of n samples of the same noise as NoiseBlock (channel after channel), as the
// floats' bits: interleaved (sample after sample) or each channel's samples together.
std::vector<int32_t> NoiseWords(int n, bool interleaved)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<int32_t> words(size_t(n) * kChannels);
    for (int c = 0; c < kChannels; ++c)
        for (int k = 0; k < n; ++k) {
            const float value = noise(random);
            std::memcpy(&words[interleaved ? size_t(k) * kChannels + size_t(c) : size_t(c) * size_t(n) + size_t(k)], &value,
                        sizeof value);
        }
    return words;
}

// One 64-sample block of every channel from a fresh context.
std::vector<unsigned char> LibraryBlock(bool fast)
{
    Reference::CSink sink;
    std::vector<int32_t> words = NoiseWords(kBlock, true);
    WavpackContext* context = Reference::OpenEncoder(sink, kChannels, fast, kBlock);
    if (context != nullptr && WavpackPackSamples(context, words.data(), kBlock))
        (void)WavpackFlushSamples(context);
    if (context != nullptr)
        WavpackCloseFile(context);
    return sink.bytes;
}

// Each channel's kLong samples as one mono stream.
std::vector<Reference::CSink> LibraryLongStreams(bool fast)
{
    std::vector<int32_t> words = NoiseWords(kLong, false);
    std::vector<Reference::CSink> sinks(kChannels);
    for (int c = 0; c < kChannels; ++c) {
        WavpackContext* context = Reference::OpenEncoder(sinks[size_t(c)], 1, fast, 0);
        if (context == nullptr)
            return {};
        if (WavpackPackSamples(context, words.data() + size_t(c) * kLong, kLong))
            (void)WavpackFlushSamples(context);
        WavpackCloseFile(context);
    }
    return sinks;
}

// range(0): 1 the library's fastest mode, 0 the link's mode. One context packs block after block.
void LibraryEncodeBlock(benchmark::State& state)
{
    Reference::CSink sink;
    std::vector<int32_t> words = NoiseWords(kBlock, true);
    WavpackContext* context = Reference::OpenEncoder(sink, kChannels, state.range(0) != 0, kBlock);
    if (context == nullptr) {
        state.SkipWithError("configuration refused");
        return;
    }
    for (auto _ : state) {
        sink.bytes.clear();
        if (!WavpackPackSamples(context, words.data(), kBlock) || !WavpackFlushSamples(context)) {
            state.SkipWithError("pack failed");
            break;
        }
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    WavpackCloseFile(context);
    ReportRealtime(state);
}

void LibraryEncodeLong(benchmark::State& state)
{
    std::vector<int32_t> words = NoiseWords(kLong, false);
    Reference::CSink sink;
    sink.bytes.reserve(size_t(kLong) * 8);
    for (auto _ : state) {
        for (int c = 0; c < kChannels; ++c) {
            sink.bytes.clear();
            WavpackContext* context = Reference::OpenEncoder(sink, 1, state.range(0) != 0, 0);
            if (context == nullptr || !WavpackPackSamples(context, words.data() + size_t(c) * kLong, kLong) ||
                !WavpackFlushSamples(context))
                state.SkipWithError("pack failed");
            if (context != nullptr)
                WavpackCloseFile(context);
        }
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    ReportRealtime(state, kLong);
}

// The raw-block decoder on one block, as a receiver gets it.
void LibraryDecodeBlock(benchmark::State& state)
{
    std::vector<unsigned char> block = LibraryBlock(state.range(0) != 0);
    std::vector<int32_t> words(size_t(kBlock) * kChannels);
    for (auto _ : state) {
        char error[128] = {};
        WavpackContext* context =
            WavpackOpenRawDecoder(block.data(), int32_t(block.size()), nullptr, 0, 0, error, OPEN_NO_CHECKSUM, 0);
        if (context == nullptr || WavpackUnpackSamples(context, words.data(), kBlock) != kBlock) {
            state.SkipWithError("unpack failed");
            if (context != nullptr)
                WavpackCloseFile(context);
            break;
        }
        WavpackCloseFile(context);
        benchmark::DoNotOptimize(words.data());
    }
    ReportRealtime(state);
}

void LibraryDecodeLong(benchmark::State& state)
{
    const std::vector<Reference::CSink> streams = LibraryLongStreams(state.range(0) != 0);
    if (streams.empty()) {
        state.SkipWithError("configuration refused");
        return;
    }
    std::vector<int32_t> words(kLong);
    for (auto _ : state) {
        for (const Reference::CSink& stream : streams) {
            Reference::CMemoryReader reader(stream.bytes);
            char error[128] = {};
            WavpackContext* context =
                WavpackOpenFileInputEx64(Reference::CMemoryReader::Functions(), &reader, nullptr, error, OPEN_NO_CHECKSUM, 0);
            if (context == nullptr || WavpackUnpackSamples(context, words.data(), kLong) != kLong)
                state.SkipWithError("unpack failed");
            if (context != nullptr)
                WavpackCloseFile(context);
        }
        benchmark::DoNotOptimize(words.data());
    }
    ReportRealtime(state, kLong);
}

BENCHMARK(StreamEncode)->Arg(1)->Arg(0);
BENCHMARK(StreamDecode)->Arg(1)->Arg(0);
BENCHMARK(LoopbackTransfer)->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ReceiveStateRead)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kNanosecond);
BENCHMARK(LibraryEncodeBlock)->Arg(1)->Arg(0);
BENCHMARK(LibraryEncodeLong)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(LibraryDecodeBlock)->Arg(1)->Arg(0);
BENCHMARK(LibraryDecodeLong)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
