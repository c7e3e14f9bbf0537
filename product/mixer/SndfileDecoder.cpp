/*
 * Decodes a sound file through libsndfile into a CAudioData with one buffer per channel, which the
 * caller owns. DecodeAudioFile checks the header, sizes and allocates the data, lets ReadFrames
 * fill it, then trims the counts to what was read. Each failure returns null, and the smart
 * pointers release the file and the partial data.
 */
#include "product/mixer/SndfileDecoder.h"

#include <algorithm>
#include <memory>
#include <sndfile.h>
#include <vector>

#include "product/mixer/AudioDataSerialization.h"
#include "product/mixer/CAudioData.h"

namespace Vesk::Audio {

namespace {

constexpr sf_count_t kFramesPerRead = 4096;

struct CSndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, CSndfileCloser>;

bool KindMatches(int format, EAudioFileKind kind)
{
    // The mask strips the sample encoding: a 16-bit WAV reports 0x010002 and becomes
    // SF_FORMAT_WAV, 0x010000.
    const int major = format & SF_FORMAT_TYPEMASK;
    switch (kind) {
    case EAudioFileKind::kWav:
        return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
    case EAudioFileKind::kFlac:
        return major == SF_FORMAT_FLAC;
    case EAudioFileKind::kAny:
        break;
    }
    return true;
}

// Reads the frames in pieces and spreads them over the channel buffers; returns the frames read.
int64_t ReadFrames(SNDFILE* file, CAudioData& data, int32_t channels, int64_t frames)
{
    std::vector<float> piece(static_cast<size_t>(kFramesPerRead) * static_cast<size_t>(channels));
    std::vector<float*> out(static_cast<size_t>(channels));
    for (int32_t c = 0; c < channels; ++c)
        out[static_cast<size_t>(c)] = data.GetStream(c).GetBuffer();
    int64_t done = 0;
    while (done < frames) {
        // The last piece is shorter: 10000 frames are read as 4096, 4096 and 1808.
        const sf_count_t want = std::min<sf_count_t>(kFramesPerRead, frames - done);
        const sf_count_t got = sf_readf_float(file, piece.data(), want);
        // End of file and a read error both stop here, and the frames already stored are kept.
        if (got <= 0)
            break;
        const float* in = piece.data();
        // The library delivers interleaved samples (left 0, right 0, left 1, right 1), so the
        // channel loop must be the inner one for the input pointer to advance in step.
        for (sf_count_t k = 0; k < got; ++k)
            for (int32_t c = 0; c < channels; ++c)
                out[static_cast<size_t>(c)][done + k] = *in++;
        done += got;
    }
    return done;
}

} // namespace

CAudioData* DecodeAudioFile(const char* path, EAudioFileKind kind)
{
    if (path == nullptr)
        return nullptr;
    SF_INFO info{};
    SndfilePtr file(sf_open(path, SFM_READ, &info));
    if (!file || !KindMatches(info.format, kind) || info.samplerate <= 0 || info.channels <= 0 ||
        info.channels > kMaxAudioDataChannels || info.frames <= 0)
        return nullptr;
    // The header's frame count is outside input: it must stay within the caps before anything
    // is allocated for it.
    const int64_t frames = info.frames;
    // The first test bounds frames before the multiplication, so a huge header count cannot
    // overflow the product. The second limits the total over all channels.
    if (frames >= kMaxAudioDataSamples || frames * info.channels > kMaxAudioDataSamples)
        return nullptr;
    sf_command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_FALSE);
    auto data = std::make_unique<CAudioData>();
    // Sample and channel counts have to be set before AllocateSeparate, which takes no sizes of
    // its own.
    data->SetSampleRate(static_cast<double>(info.samplerate));
    data->SetSamplesCount(static_cast<uint64_t>(frames));
    data->SetChannelsCount(info.channels);
    if (!data->AllocateSeparate())
        return nullptr;
    const int64_t read = ReadFrames(file.get(), *data, info.channels, frames);
    if (read <= 0)
        return nullptr;
    // A file that ends early keeps what it held.
    data->SetSamplesCount(static_cast<uint64_t>(read));
    // Each stream carries its own count beside the one of the whole, so both are shortened;
    // otherwise the unread tail would still count as audio.
    for (int32_t c = 0; c < info.channels; ++c)
        data->GetStream(c).SetSamplesCount(static_cast<int32_t>(read));
    return data.release();
}

} // namespace Vesk::Audio
