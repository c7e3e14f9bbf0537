// Loading a 60 s stereo 48 kHz 32-bit float WAV file: our loader (libsndfile underneath, with the
// split into separate channel buffers) against libsndfile reading the file in chunks of the same
// size and splitting them into separate channel buffers too, the same work with a plain scalar
// loop (the loader's stereo split uses vector and streaming stores). Compare LoadAudioFile with
// SndfileDirect for the ratio (goal: within 1.2x); the reference's channels are checked against
// the written signal once.
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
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

void LoadAudioFile(benchmark::State& state)
{
    const std::string& path = BenchFile();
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
        for (size_t c = 0; c < channels; ++c) {
            const float* from = chunk.data() + c;
            float* to = out[c] + done;
            for (sf_count_t f = 0; f < read; ++f)
                to[f] = from[static_cast<size_t>(f) * channels];
        }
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
    // Sample i of the interleaved signal was sin(i * 0.001).
    if (check.buffers.size() != kChannels || std::fabs(check.buffers[1][7] - static_cast<float>(std::sin(15 * 0.001))) > 1e-6f) {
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
