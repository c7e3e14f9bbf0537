/*
 * Checks saving, loading and resampling of audio against a computed sine tone, so expected samples
 * are recalculated instead of stored. Input comes from MakeTone, which fills a CAudioData in
 * memory, or from WriteFixture, which lets libsndfile write the file so that loading is tested
 * apart from saving. Tests that touch the disk work in a temporary folder of their own and share
 * no files.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"
#include "tests/support/CFullDisk.h"
#include "tests/support/CTempFolder.h"

namespace {

using Vesk::Audio::CAudioData;
using Vesk::Audio::LoadAudioFile;
using Vesk::Audio::ResampleAudioData;
using Vesk::Audio::SaveAudioFile;
using Vesk::TestSupport::CTempFolder;

constexpr double kPi = 3.14159265358979323846;

// Channel 0 carries 440 Hz and channel 1 carries 880 Hz, so swapped channels show up as wrong
// samples. The peak is 0.5, which leaves headroom in the integer formats.
float Tone(int32_t channel, int64_t k, double rate)
{
    return static_cast<float>(0.5 * std::sin(2.0 * kPi * (440.0 * (channel + 1)) * static_cast<double>(k) / rate));
}

// The sample and channel counts are set before AllocateSeparate, which takes no arguments and
// needs them to size the buffers. A count of 0 is allowed and gives data without samples, which
// the save failure test relies on.
std::unique_ptr<CAudioData> MakeTone(int32_t channels, int32_t count, double rate)
{
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(rate);
    data->SetSamplesCount(static_cast<uint64_t>(count));
    data->SetChannelsCount(channels);
    EXPECT_TRUE(data->AllocateSeparate());
    for (int32_t c = 0; c < channels; ++c)
        for (int32_t k = 0; k < count; ++k)
            data->GetStream(c).GetBuffer()[k] = Tone(c, k, rate);
    return data;
}

// A test fixture file written by libsndfile itself in the given format.
bool WriteFixture(const std::string& path, int format, int32_t channels, int32_t frames, int rate)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = format;
    // Asks libsndfile first whether it can write this mix of format, channels and rate, so an
    // unsupported one returns false before a file is created.
    if (!sf_format_check(&info))
        return false;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    std::vector<float> frame(static_cast<size_t>(channels));
    bool ok = true;
    for (int32_t k = 0; k < frames && ok; ++k) {
        for (int32_t c = 0; c < channels; ++c)
            frame[static_cast<size_t>(c)] = Tone(c, k, rate);
        // The return value counts frames, not single floats, so one stereo frame written gives 1.
        ok = sf_writef_float(file, frame.data(), 1) == 1;
    }
    // sf_close stands first so that the file is closed even when a write failed; with the operands
    // swapped, a false ok would skip it.
    return sf_close(file) == 0 && ok;
}

// Copies four bytes in host order, which matches the little-endian fields of a WAV file on a
// little-endian machine. memcpy avoids an unaligned read, and the caller must keep at + 4 within
// the string.
uint32_t U32(const std::string& b, size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(AudioFilesTest, SavesThirtyTwoBitFloatWavAtTheRoundedRate)
{
    CTempFolder folder;
    // The fractional rate cannot be stored in the header's integer field; 48000.4 has to come out
    // as 48000.
    const auto data = MakeTone(2, 1000, 48000.4);
    const std::string path = folder.Sub("take.wav");
    ASSERT_TRUE(SaveAudioFile(path.c_str(), *data));
    const std::string b = CTempFolder::ReadFile(path);
    // 94 bytes of header, then 1000 frames * 2 channels * 4 bytes = 8000. Stopping here on a
    // mismatch keeps the fixed offsets below inside the string.
    ASSERT_EQ(b.size(), 94u + 8000u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(48, 4), "fmt ");
    // Two 16-bit fields share each word read here: the low half is the one stored first, the high
    // half the one after it.
    EXPECT_EQ(U32(b, 56) & 0xFFFF, 3u); // IEEE float
    EXPECT_EQ(U32(b, 56) >> 16, 2u);    // channels
    EXPECT_EQ(U32(b, 60), 48000u);      // rate
    EXPECT_EQ(U32(b, 64), 48000u * 8);  // bytes per second
    EXPECT_EQ(U32(b, 68) & 0xFFFF, 8u); // block align
    EXPECT_EQ(U32(b, 68) >> 16, 32u);   // bits
    EXPECT_EQ(b.substr(86, 4), "data");
    EXPECT_EQ(U32(b, 90), 8000u);
    float first = 0.0f;
    std::memcpy(&first, b.data() + 94 + 4 * 3, 4); // frame 1, right channel
    // The expected value uses 48000.4, because only the stated rate is rounded; the samples are
    // written as they were, without resampling.
    EXPECT_EQ(first, Tone(1, 1, 48000.4));

    // A wanted rate of 0.0 asks for no conversion, and the null type leaves the format to be found
    // from the file itself.
    std::unique_ptr<CAudioData> loaded(LoadAudioFile(path.c_str(), nullptr, 1, 0.0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSampleRate(), 48000.0);
    ASSERT_EQ(loaded->GetSamplesCount(), 1000u);
    ASSERT_EQ(loaded->GetChannelsCount(), 2);
    // The file interleaves its channels, but loading gives each one a buffer of its own, hence
    // stride 1 and ownership in both streams. Samples are compared exactly, since 32-bit floats
    // pass through the file unchanged.
    for (int32_t c = 0; c < 2; ++c) {
        EXPECT_EQ(loaded->GetStream(c).GetStride(), 1);
        EXPECT_TRUE(loaded->GetStream(c).OwnsSamples());
        for (int32_t k = 0; k < 1000; ++k)
            ASSERT_EQ(loaded->GetStream(c).GetSamples()[k], data->GetStream(c).GetSamples()[k]);
    }
}

TEST(AudioFilesTest, SaveFailuresAreReportedAndLeaveTheTargetAsItWas)
{
    CTempFolder folder;
    const auto data = MakeTone(1, 10, 44100.0);
    // The save does not create a missing parent folder; it fails.
    EXPECT_FALSE(SaveAudioFile(folder.Sub("missing/take.wav").c_str(), *data));
    EXPECT_FALSE(SaveAudioFile(nullptr, *data));
    // The only entry the folder may hold at the end, so the closing count of 1 also catches a
    // leftover temporary file.
    folder.WriteFile("kept.wav", "keep me");
    const auto empty = MakeTone(1, 0, 44100.0);
    // Data without samples is refused, and the refusal must come before the existing file is
    // replaced or emptied.
    EXPECT_FALSE(SaveAudioFile(folder.Sub("kept.wav").c_str(), *empty));
    EXPECT_EQ(CTempFolder::ReadFile(folder.Sub("kept.wav")), "keep me");
    EXPECT_FALSE(SaveAudioFile(folder.Sub("empty.wav").c_str(), *empty));
    EXPECT_FALSE(std::filesystem::exists(folder.Sub("empty.wav")));
    // Nothing half-written is left beside the targets.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.GetPath()), {}), 1);
}

TEST(AudioFilesTest, ACompleteSaveReplacesAnExistingFile)
{
    CTempFolder folder;
    folder.WriteFile("take.wav", "an older take");
    const auto data = MakeTone(2, 1000, 48000.0);
    ASSERT_TRUE(SaveAudioFile(folder.Sub("take.wav").c_str(), *data));
    // Loading the result shows that the old text is gone entirely: bytes left from it would not
    // parse as a WAV of 1000 frames.
    const std::unique_ptr<CAudioData> loaded(LoadAudioFile(folder.Sub("take.wav").c_str(), nullptr, 1, 0.0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSamplesCount(), 1000u);
}

// A full disk, played by a file size limit: the save reports the failed write.
TEST(AudioFilesTest, AFullDiskFailsTheSave)
{
    CTempFolder folder;
    // 10000 frames * 2 channels * 4 bytes make 80000 bytes of samples to write.
    const auto data = MakeTone(2, 10000, 48000.0);
    bool saved = true;
    {
        Vesk::TestSupport::CFullDisk full;
        // If the limit were not in force, the save could succeed and the test would say nothing
        // about a failed write.
        ASSERT_TRUE(full.IsFull());
        saved = SaveAudioFile(folder.Sub("full.wav").c_str(), *data);
    }
    EXPECT_FALSE(saved);
}

TEST(AudioFilesTest, LoadsEveryFormatTheTestsCanWrite)
{
    CTempFolder folder;
    struct Case {
        const char* name;
        int format;
        bool lossy;
    };
    // "Take.WAV" covers an extension in capitals, and "take" has none at all, so its format can
    // only be recognised from the content.
    const Case cases[] = {
        {"Take.WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},         {"take.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
        {"take.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, false},       {"take.aif", SF_FORMAT_AIFF | SF_FORMAT_FLOAT, false},
        {"take.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, true}, {"take", SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
    };
    constexpr int32_t kFrames = 44100;
    for (const Case& c : cases) {
        const std::string path = folder.Sub(c.name);
        ASSERT_TRUE(WriteFixture(path, c.format, 2, kFrames, 44100)) << c.name;
        std::unique_ptr<CAudioData> data(LoadAudioFile(path.c_str(), nullptr, 1, 0.0));
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(data->GetSampleRate(), 44100.0) << c.name;
        ASSERT_EQ(data->GetChannelsCount(), 2) << c.name;
        if (!c.lossy) {
            ASSERT_EQ(data->GetSamplesCount(), static_cast<uint64_t>(kFrames)) << c.name;
            // Steps of 997 samples give 45 spot checks over the whole second. The tolerance of
            // 1e-4 leaves room for 16-bit rounding, where one step is 1/32768, about 3e-5.
            for (int32_t k = 0; k < kFrames; k += 997)
                ASSERT_NEAR(data->GetStream(1).GetSamples()[k], Tone(1, k, 44100.0), 1e-4) << c.name;
            continue;
        }
        // MPEG audio: the length within a frame or two, the level of the tone kept.
        EXPECT_NEAR(static_cast<double>(data->GetSamplesCount()), kFrames, 2400.0);
        // Lossy coding may shift and alter single samples, so the root mean square is compared
        // instead. A sine with peak 0.5 has 0.5 / sqrt(2), about 0.354.
        double energy = 0.0;
        for (int32_t k = 0; k < static_cast<int32_t>(data->GetSamplesCount()); ++k)
            energy += data->GetStream(0).GetSamples()[k] * data->GetStream(0).GetSamples()[k];
        EXPECT_NEAR(std::sqrt(energy / static_cast<double>(data->GetSamplesCount())), 0.5 / std::sqrt(2.0), 0.05);
    }
    // A WAV file is not a FLAC file, whatever the type text says.
    std::unique_ptr<CAudioData> wrong(LoadAudioFile(folder.Sub("Take.WAV").c_str(), ".flac", 1, 0.0));
    // Uses the file left by the first case of the loop. The type text takes precedence over the
    // name, so a wrong one makes the load fail.
    EXPECT_EQ(wrong, nullptr);
}

TEST(AudioFilesTest, UnreadableFilesGiveNull)
{
    CTempFolder folder;
    folder.WriteFile("noise.wav", std::string(200, 'x'));
    // The explicit length is needed because the text contains zero bytes; without it the string
    // would end after "RIFF$". The 16 bytes stop right after the "fmt " tag, so no format data
    // follows.
    folder.WriteFile("header.wav", std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16));
    folder.WriteFile("noise.mp3", std::string(3000, '\x01'));
    for (const char* name : {"noise.wav", "header.wav", "noise.mp3", "absent.flac"}) {
        std::unique_ptr<CAudioData> data(LoadAudioFile(folder.Sub(name).c_str(), nullptr, 1, 0.0));
        EXPECT_EQ(data, nullptr) << name;
    }
    EXPECT_EQ(std::unique_ptr<CAudioData>(LoadAudioFile(nullptr, nullptr, 1, 0.0)), nullptr);
}

TEST(AudioFilesTest, LoadingConvertsOnlyToAnotherWantedRate)
{
    CTempFolder folder;
    const std::string path = folder.Sub("tone.wav");
    ASSERT_TRUE(WriteFixture(path, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 44100, 44100));
    for (const double wanted : {0.0, 44100.0}) {
        std::unique_ptr<CAudioData> same(LoadAudioFile(path.c_str(), nullptr, 1, wanted));
        ASSERT_NE(same, nullptr);
        EXPECT_EQ(same->GetSamplesCount(), 44100u);
        EXPECT_EQ(same->GetSampleRate(), 44100.0);
    }
    // One second of audio becomes at most 48000 samples. The lower bound allows for a converter
    // that yields somewhat fewer at the end.
    std::unique_ptr<CAudioData> converted(LoadAudioFile(path.c_str(), nullptr, 0, 48000.0));
    ASSERT_NE(converted, nullptr);
    EXPECT_EQ(converted->GetSampleRate(), 48000.0);
    EXPECT_LE(converted->GetSamplesCount(), 48000u);
    EXPECT_GT(converted->GetSamplesCount(), 47000u);
    // A ratio libsamplerate refuses gives null, never the file at its own rate.
    std::unique_ptr<CAudioData> refused(LoadAudioFile(path.c_str(), nullptr, 1, 44100.0 * 300));
    // The ratio asked for is 300, beyond the factor of 256 that libsamplerate supports.
    EXPECT_EQ(refused, nullptr);
}

TEST(AudioFilesTest, ResamplingKeepsTheLayoutAndTheSource)
{
    // Interleaved stereo: one conversion into a new interleaved buffer.
    auto source = std::make_unique<CAudioData>();
    constexpr int32_t kCount = 4800;
    source->SetSampleRate(48000.0);
    source->SetSamplesCount(kCount);
    source->SetChannelsCount(2);
    auto* buffer = new float[2 * kCount];
    for (int32_t k = 0; k < kCount; ++k)
        for (int32_t c = 0; c < 2; ++c)
            buffer[2 * k + c] = Tone(c, k, 48000.0);
    // Both streams point into one buffer, with offset c and stride 2. Only channel 0 owns it; if
    // both did, it would be freed twice.
    for (int32_t c = 0; c < 2; ++c)
        source->GetStream(c).SetSamples(buffer, kCount, c, 2, c == 0);
    std::unique_ptr<CAudioData> up(ResampleAudioData(*source, 2, 96000.0));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->GetStream(1).GetStride(), 2);
    // GetBuffer gives the start of the shared buffer for both channels, while GetSamples includes
    // the channel's offset: index 2 of stream 1 below is buffer[3], the right sample of frame 1.
    EXPECT_EQ(up->GetStream(1).GetBuffer(), up->GetStream(0).GetBuffer());
    EXPECT_LE(up->GetSamplesCount(), 9600u);
    EXPECT_GT(up->GetSamplesCount(), 9000u);
    EXPECT_EQ(source->GetSamplesCount(), static_cast<uint64_t>(kCount));
    EXPECT_EQ(source->GetStream(1).GetSamples()[2], Tone(1, 1, 48000.0)); // frame 1

    // Separate channels stay separate, a silent one included.
    const auto separate = MakeTone(2, kCount, 48000.0);
    separate->GetStream(1).SetSilent(true);
    // Each quality listed, -1 and 5 included, must give a result. Halving the rate turns 4800
    // samples into at most 2400.
    for (const int quality : {-1, 0, 1, 5}) {
        std::unique_ptr<CAudioData> down(ResampleAudioData(*separate, quality, 24000.0));
        ASSERT_NE(down, nullptr);
        EXPECT_EQ(down->GetStream(1).GetStride(), 1);
        EXPECT_NE(down->GetStream(1).GetBuffer(), down->GetStream(0).GetBuffer());
        EXPECT_LE(down->GetSamplesCount(), 2400u);
    }
    EXPECT_EQ(ResampleAudioData(*separate, 1, 0.0), nullptr);
    // No channels and no samples: there is nothing to convert, so the result is null although both
    // rates are valid.
    CAudioData empty;
    empty.SetSampleRate(48000.0);
    EXPECT_EQ(ResampleAudioData(empty, 1, 44100.0), nullptr);
}

} // namespace
