/*
 * Loads, resamples and saves audio files. Loading picks a decoder from the type text or the path's
 * extension, then converts the rate if the decoded one differs from the wanted one. Resampling
 * sends interleaved data through the converter in one pass and other layouts channel by channel,
 * building a new object the caller owns. Saving writes WAV blocks to a temporary file that takes
 * the target's name once it is complete.
 */
#include "audio/files/AudioFiles.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <samplerate.h>
#include <string>
#include <unistd.h>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CWavRecordingWriter.h"
#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"
#include "audio/files/PlatformAudioFileDecoder.h"
#include "audio/files/SndfileDecoder.h"

namespace Vesk::Audio {

namespace {

constexpr int32_t kSaveBlockFrames = 4096;

// The type text, or the path's extension from its last ".", in lower case.
std::string DecoderType(const char* path, const char* type)
{
    // The result keeps its leading dot, so a type must be given as ".wav"; "wav" would match
    // neither comparison in LoadAudioFile and go to the platform decoder.
    std::string text;
    if (type != nullptr) {
        text = type;
    } else if (path != nullptr) {
        const char* dot = std::strrchr(path, '.');
        const char* slash = std::strrchr(path, '/');
        // A dot before the last slash belongs to a folder: "/a.b/take" yields an empty type.
        if (dot != nullptr && (slash == nullptr || dot > slash))
            text = dot;
    }
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

int ConverterFor(int quality)
{
    // Any quality other than 0 and 2 gives the medium converter.
    return quality == 0 ? SRC_SINC_FASTEST : quality == 2 ? SRC_SINC_BEST_QUALITY : SRC_SINC_MEDIUM_QUALITY;
}

// One src_simple call; the frames generated, or -1 on a converter error.
int64_t Convert(const float* in, int64_t inFrames, float* out, int64_t outFrames, double ratio, int channels, int converter)
{
    SRC_DATA job{};
    job.data_in = in;
    job.data_out = out;
    // Sizes are in frames, not floats, so callers do not multiply them by the channel count.
    job.input_frames = static_cast<long>(inFrames);
    job.output_frames = static_cast<long>(outFrames);
    // src_simple treats its input as complete whatever this member says.
    job.end_of_input = 0;
    job.src_ratio = ratio;
    if (src_simple(&job, converter, channels) != 0)
        return -1;
    return job.output_frames_gen;
}

// Tells whether the buffer can go to the converter as it stands, with one float per channel in
// each frame. Mono data takes the separate path.
bool IsPlainInterleaved(const DSP::IAudioStreams& streams, uint64_t count)
{
    const int channels = streams.GetCount();
    int64_t length = 0;
    if (channels < 2 || DSP::GetInterleavedBase(streams, length) == nullptr)
        return false;
    for (int c = 0; c < channels; ++c) {
        const DSP::IAudioStream& s = streams.GetAt(c);
        // A silent channel is turned away because the converter reads the buffer and knows nothing
        // of the flag.
        if (s.GetStride() != channels || s.IsSilent() || static_cast<uint64_t>(s.GetSamplesCount()) < count)
            return false;
    }
    // Every channel c sits at offset c, so frames are whole.
    return length >= static_cast<int64_t>(count) * channels;
}

// Expects a source that passed IsPlainInterleaved, and a result whose rate and channel count are
// already set.
bool ResampleInterleaved(const DSP::IAudioData& source, CAudioData& result, int converter, int64_t newCount)
{
    const DSP::IAudioStreams& streams = source.GetStreams();
    const int32_t channels = streams.GetCount();
    int64_t length = 0;
    const float* base = DSP::GetInterleavedBase(streams, length);
    std::unique_ptr<float[]> out(new (std::nothrow) float[static_cast<size_t>(newCount * channels)]());
    if (!out)
        return false;
    // Output rate over input rate: 44100 to 48000 gives about 1.088.
    const double ratio = result.GetSampleRate() / source.GetSampleRate();
    const int64_t made =
        Convert(base, static_cast<int64_t>(source.GetSamplesCount()), out.get(), newCount, ratio, channels, converter);
    if (made < 0)
        return false;
    // Channel 0 takes ownership of the whole buffer and the others point into it at their own
    // offsets. Marking a second channel as owner would free the buffer twice.
    float* buffer = out.release();
    for (int32_t c = 0; c < channels; ++c)
        result.GetStream(c).SetSamples(buffer, static_cast<int32_t>(made), c, channels, c == 0);
    // The converter may make fewer frames than were estimated, so its count replaces the
    // provisional one.
    result.SetSamplesCount(static_cast<uint64_t>(made));
    return true;
}

// Convert is called with one channel and the source's full count, so each channel must be
// contiguous, present and at least that long; otherwise the caller works from a copy.
bool NeedsSeparateCopy(const DSP::IAudioStreams& streams, uint64_t count)
{
    for (int c = 0; c < streams.GetCount(); ++c) {
        const DSP::IAudioStream& s = streams.GetAt(c);
        if (s.GetStride() != 1 || s.IsSilent() || s.GetSamples() == nullptr || static_cast<uint64_t>(s.GetSamplesCount()) < count)
            return true;
    }
    return false;
}

bool ResampleSeparate(const DSP::IAudioData& source, CAudioData& result, int converter, int64_t newCount)
{
    // Declared outside the branch because input points to it until the last channel is converted.
    std::unique_ptr<CAudioData> copy;
    const DSP::IAudioData* input = &source;
    if (NeedsSeparateCopy(source.GetStreams(), source.GetSamplesCount())) {
        copy = std::make_unique<CAudioData>(source);
        if (copy->GetChannelsCount() > 0 && copy->GetStream(0).GetBuffer() == nullptr)
            return false;
        input = copy.get();
    }
    const double ratio = result.GetSampleRate() / source.GetSampleRate();
    // Ends as the smallest frame count of all channels, so that they share one length.
    int64_t made = newCount;
    for (int32_t c = 0; c < result.GetChannelsCount(); ++c) {
        std::unique_ptr<float[]> out(new (std::nothrow) float[static_cast<size_t>(newCount)]());
        if (!out)
            return false;
        const int64_t frames = Convert(input->GetStreams().GetAt(c).GetSamples(), static_cast<int64_t>(source.GetSamplesCount()),
                                       out.get(), newCount, ratio, 1, converter);
        if (frames < 0)
            return false;
        made = std::min(made, frames);
        // Set to the full allocated length for now, as the common length is known only after the
        // last channel.
        result.GetStream(c).SetSamples(out.release(), static_cast<int32_t>(newCount), 0, 1, true);
    }
    for (int32_t c = 0; c < result.GetChannelsCount(); ++c)
        result.GetStream(c).SetSamplesCount(static_cast<int32_t>(made));
    result.SetSamplesCount(static_cast<uint64_t>(made));
    return true;
}

} // namespace

CAudioData* ResampleAudioData(const DSP::IAudioData& source, int quality, double newRate)
{
    const double sourceRate = source.GetSampleRate();
    const int32_t channels = source.GetStreams().GetCount();
    // The comparisons are negated so that a NaN rate is refused too.
    if (!(sourceRate > 0.0) || !(newRate > 0.0) || !std::isfinite(newRate) || channels <= 0)
        return nullptr;
    // Rounds to the nearest frame: 1000 samples from 44100 to 48000 give 1088.435, which becomes
    // 1088.
    const double exact = std::floor(static_cast<double>(source.GetSamplesCount()) * newRate / sourceRate + 0.5);
    // Checked while still a double, because casting an out-of-range value to an integer is
    // undefined. Dividing by the channels bounds the whole buffer: stereo must stay below 2^30
    // frames, which also keeps the later 32-bit counts and the product newCount * channels in
    // range.
    if (!(exact < static_cast<double>(kMaxAudioDataSamples) / channels) ||
        source.GetSamplesCount() >= static_cast<uint64_t>(kMaxAudioDataSamples))
        return nullptr;
    const auto newCount = static_cast<int64_t>(exact);
    auto result = std::make_unique<CAudioData>();
    result->SetSampleRate(newRate);
    result->SetSamplesCount(static_cast<uint64_t>(newCount));
    result->SetChannelsCount(channels);
    const int converter = ConverterFor(quality);
    // Both ways overwrite the provisional sample count; on failure the partly built result is
    // freed here and null is returned.
    const bool ok = IsPlainInterleaved(source.GetStreams(), source.GetSamplesCount())
                        ? ResampleInterleaved(source, *result, converter, newCount)
                        : ResampleSeparate(source, *result, converter, newCount);
    return ok ? result.release() : nullptr;
}

// A wanted rate of zero or less keeps the rate the decoder delivers. The caller owns the returned
// data.
CAudioData* LoadAudioFile(const char* path, const char* type, int quality, double wantedRate)
{
    if (path == nullptr)
        return nullptr;
    const std::string kind = DecoderType(path, type);
    std::unique_ptr<CAudioData> data;
    if (kind == ".wav")
        data.reset(DecodeAudioFile(path, EAudioFileKind::kWav));
    else if (kind == ".flac")
        data.reset(DecodeAudioFile(path, EAudioFileKind::kFlac));
    else
        data.reset(DecodeAudioFileWithPlatform(path, wantedRate));
    // The argument is evaluated before reset deletes the old object, so the source stays alive
    // during the conversion. A failed conversion makes the whole load return null rather than data
    // at the wrong rate.
    if (data && wantedRate > 0.0 && data->GetSampleRate() > 0.0 && data->GetSampleRate() != wantedRate)
        data.reset(ResampleAudioData(*data, quality, wantedRate));
    return data.release();
}

namespace {

// Writes the data as a new WAV file at path (never over an existing file). opened tells whether
// the file was created, so that the caller knows it is its own to remove.
bool WriteNewWavFile(const char* path, const DSP::IAudioData& data, bool& opened)
{
    const DSP::IAudioStreams& streams = data.GetStreams();
    CWavRecordingWriter writer;
    writer.SetFormat(streams.GetCount(), kSaveBlockFrames, data.GetSampleRate());
    // With no channels Open is not called, so opened stays false and the caller removes nothing.
    opened = streams.GetCount() > 0 && writer.Open(path, 0, -1);
    if (!opened)
        return false;
    const uint64_t total = data.GetSamplesCount();
    // Streams count samples in 32 bits: longer data cannot be held by them.
    bool ok = total > 0 && total <= static_cast<uint64_t>(INT32_MAX);
    // The last block is shortened: 10000 samples are written as 4096, 4096 and 1808. The cast of
    // first fits because total was limited to INT32_MAX.
    for (uint64_t first = 0; ok && first < total; first += kSaveBlockFrames) {
        const auto n = static_cast<int32_t>(std::min<uint64_t>(kSaveBlockFrames, total - first));
        ok = writer.Write(&streams, n, static_cast<int32_t>(first));
    }
    // Empty data also ends as a failure, although its file was created; opened lets the caller
    // remove it.
    const bool complete = ok && writer.GetFramesWritten() == total;
    // Closing writes the final sizes: its failure is a failed save as well.
    const bool closed = writer.Close();
    return complete && closed;
}

// A name beside the target that no other save of this process uses at the same time.
std::string PartialFileName(const char* path)
{
    static std::atomic<unsigned> s_next{0};
    // The process id separates concurrent processes and the atomic counter separates threads, as
    // in "a.wav.saving-123-0". Staying in the target's folder matters because rename does not work
    // across file systems.
    return std::string(path) + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(s_next++);
}

} // namespace

// The content is WAV whatever extension the path has.
bool SaveAudioFile(const char* path, const DSP::IAudioData& data)
{
    if (path == nullptr)
        return false;
    // The file is written beside the target and renamed over it once complete, so a save that
    // fails (a full disk, a write error) leaves whatever the target held before.
    const std::string partial = PartialFileName(path);
    bool opened = false;
    const bool written = WriteNewWavFile(partial.c_str(), data, opened);
    // The writer was closed inside WriteNewWavFile, so the file is final before it is renamed.
    if (written && std::rename(partial.c_str(), path) == 0)
        return true;
    // Reached after a failed write or a failed rename. If the file was not opened, something else
    // may hold that name, so it is left alone.
    if (opened)
        std::remove(partial.c_str());
    return false;
}

} // namespace Vesk::Audio
