// Loading a 60 s stereo 48 kHz 32-bit float WAV file: our loader (libsndfile underneath, with the
// split into separate channel buffers) against libsndfile reading the file in pieces of the same
// size and splitting them into separate channel buffers, allocated as the loader allocates them,
// with the same split (vector shuffles and streaming stores for two channels). Compare
// LoadAudioFile with SndfileDirect for the ratio (goal: within 1.2x); both outputs are checked
// against the written signal once.
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr sf_count_t kFrames = 60 * kRate;

// The file lives in a temporary folder for the program's run; the folder goes at exit.
struct CBenchFolder {
    std::string folder;
    std::string file;

    CBenchFolder()
    {
        char pattern[] = "/tmp/lumbra-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        folder = pattern;
        file = folder + "/minute.wav";
        WriteMinute();
    }
    ~CBenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    void WriteMinute() const
    {
        SF_INFO info{};
        info.channels = kChannels;
        info.samplerate = kRate;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
        if (out == nullptr)
            std::abort();
        std::vector<float> samples(static_cast<size_t>(kFrames * kChannels));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<float>(std::sin(static_cast<double>(i) * 0.001));
        if (sf_writef_float(out, samples.data(), kFrames) != kFrames)
            std::abort();
        sf_close(out);
    }
};

const std::string& BenchFile()
{
    static const CBenchFolder folder;
    return folder.file;
}

// Sample i of the interleaved signal was sin(i * 0.001): frame f of channel c is sample 2f + c.
bool IsTheWrittenSignal(const float* left, const float* right, sf_count_t frames)
{
    if (frames != kFrames)
        return false;
    for (sf_count_t f = 0; f < frames; f += 997) {
        const auto expected = [f](int c) { return static_cast<float>(std::sin(static_cast<double>(2 * f + c) * 0.001)); };
        if (std::fabs(left[f] - expected(0)) > 1e-6f || std::fabs(right[f] - expected(1)) > 1e-6f)
            return false;
    }
    return true;
}

void LoadAudioFile(benchmark::State& state)
{
    const std::string& path = BenchFile();
    {
        const std::unique_ptr<Vesk::Audio::CAudioData> check(Vesk::Audio::LoadAudioFile(path.c_str(), nullptr, 1, 0.0));
        if (!check || check->GetChannelsCount() != kChannels ||
            !IsTheWrittenSignal(check->GetStream(0).GetBuffer(), check->GetStream(1).GetBuffer(),
                                static_cast<sf_count_t>(check->GetStream(0).GetSamplesCount()))) {
            state.SkipWithError("loaded wrong");
            return;
        }
    }
    for (auto _ : state) {
        std::unique_ptr<Vesk::Audio::CAudioData> data(Vesk::Audio::LoadAudioFile(path.c_str(), nullptr, 1, 0.0));
        if (!data)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data.get());
    }
}

// The file's channels, each in its own buffer (not zeroed first); empty on a read failure.
struct CChannels {
    std::vector<std::unique_ptr<float[]>> buffers;
    sf_count_t frames = 0;
};

// Spreads an interleaved piece over the channel buffers from frame at on; two channels with
// shuffles and streaming stores (the buffers are far larger than the caches).
void Split(const float* __restrict in, const std::vector<float*>& out, sf_count_t at, sf_count_t frames)
{
    sf_count_t k = 0;
    const size_t channels = out.size();
#if defined(__SSE2__)
    float* __restrict left = out[0] + at;
    float* __restrict right = channels == 2 ? out[1] + at : nullptr;
    if (channels == 2 && (reinterpret_cast<uintptr_t>(left) | reinterpret_cast<uintptr_t>(right)) % 16 == 0) {
        for (; k + 4 <= frames; k += 4) {
            const __m128 a = _mm_loadu_ps(in + 2 * k);
            const __m128 b = _mm_loadu_ps(in + 2 * k + 4);
            _mm_stream_ps(left + k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_stream_ps(right + k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        _mm_sfence();
    }
#endif
    for (size_t c = 0; c < channels; ++c) {
        float* to = out[c] + at;
        for (sf_count_t f = k; f < frames; ++f)
            to[f] = in[static_cast<size_t>(f) * channels + c];
    }
}

CChannels ReadChannels(const std::string& path)
{
    constexpr sf_count_t kChunkFrames = 16384;
    SF_INFO info{};
    SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
    if (in == nullptr)
        return {};
    const auto channels = static_cast<size_t>(info.channels);
    CChannels result;
    result.frames = info.frames;
    for (size_t c = 0; c < channels; ++c)
        result.buffers.emplace_back(new float[static_cast<size_t>(info.frames)]);
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * channels);
    std::vector<float*> out;
    for (auto& buffer : result.buffers)
        out.push_back(buffer.get());
    sf_count_t done = 0;
    while (done < info.frames) {
        const sf_count_t read = sf_readf_float(in, chunk.data(), std::min(kChunkFrames, info.frames - done));
        if (read <= 0)
            break;
        Split(chunk.data(), out, done, read);
        done += read;
    }
    sf_close(in);
    if (done != info.frames)
        return {};
    return result;
}

void SndfileDirect(benchmark::State& state)
{
    const std::string& path = BenchFile();
    const CChannels check = ReadChannels(path);
    if (check.buffers.size() != kChannels || !IsTheWrittenSignal(check.buffers[0].get(), check.buffers[1].get(), check.frames)) {
        state.SkipWithError("read back wrong");
        return;
    }
    for (auto _ : state) {
        CChannels channels = ReadChannels(path);
        if (channels.buffers.empty())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(channels.buffers.data());
    }
}

BENCHMARK(SndfileDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAudioFile)->Unit(benchmark::kMillisecond);

} // namespace
