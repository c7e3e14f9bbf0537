// Loading a 60 s stereo 48 kHz 32-bit float WAV file: our loader (libsndfile underneath, with the
// split into separate channel buffers) against libsndfile reading the whole file interleaved.
// Compare LoadAudioFile with SndfileDirect for the ratio (goal: within 1.2x).
#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"

#include <benchmark/benchmark.h>
#include <sndfile.h>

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

void SndfileDirect(benchmark::State& state)
{
    const std::string& path = BenchFile();
    for (auto _ : state) {
        SF_INFO info{};
        SNDFILE* in = sf_open(path.c_str(), SFM_READ, &info);
        std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
        if (in == nullptr || sf_readf_float(in, samples.data(), info.frames) != info.frames)
            state.SkipWithError("read failed");
        sf_close(in);
        benchmark::DoNotOptimize(samples.data());
    }
}

BENCHMARK(SndfileDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadAudioFile)->Unit(benchmark::kMillisecond);

} // namespace
