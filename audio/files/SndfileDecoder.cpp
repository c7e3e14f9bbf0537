/*
 * Decodes a file through libsndfile into one float buffer per channel. DecodeAudioFile checks the
 * header against the wanted kind and the caps, sizes the CAudioData and has AllocateChannels
 * attach the buffers. ReadFrames then pulls interleaved pieces, which Deinterleave spreads over
 * the channels, with a vector path for stereo. The buffers must be attached before reading starts,
 * and the sample counts are set again afterwards to what was really read.
 */
#include "audio/files/SndfileDecoder.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <sndfile.h>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

#include "audio/files/AudioDataSerialization.h"
#include "audio/files/CAudioData.h"

namespace Vesk::Audio {

namespace {

constexpr sf_count_t kFramesPerRead = 16384;

// Lets the smart pointer close the file on every return path; unique_ptr does not call it for a
// null handle.
struct CSndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, CSndfileCloser>;

bool KindMatches(int format, EAudioFileKind kind)
{
    // The mask drops the sample encoding and byte order bits, so 16-bit and float WAV files match
    // alike.
    const int major = format & SF_FORMAT_TYPEMASK;
    switch (kind) {
    case EAudioFileKind::kWav: return major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX || major == SF_FORMAT_RF64;
    case EAudioFileKind::kFlac: return major == SF_FORMAT_FLAC;
    case EAudioFileKind::kAny: break;
    }
    return true;
}

// Stereo pieces go through non-temporal stores: the channel buffers are far larger than the
// caches, and streaming them out spares the memory traffic of reading every line first.
void DeinterleaveStereo(const float* __restrict in, float* __restrict left, float* __restrict right, int64_t frames)
{
    int64_t k = 0;
#if defined(__SSE2__)
    // Streaming stores need 16-byte aligned targets, and the OR tests both addresses at once. A
    // full piece of 16384 floats advances them by 65536 bytes and keeps the alignment; after an
    // odd short read the plain loop takes over.
    const bool aligned = (reinterpret_cast<uintptr_t>(left) | reinterpret_cast<uintptr_t>(right)) % 16 == 0;
    if (aligned) {
        for (; k + 4 <= frames; k += 4) {
            // With a = L0 R0 L1 R1 and b = L2 R2 L3 R3, the first shuffle picks lanes 0 and 2 of
            // each, giving L0 L1 L2 L3, and the second picks lanes 1 and 3, giving the right
            // channel.
            const __m128 a = _mm_loadu_ps(in + 2 * k);
            const __m128 b = _mm_loadu_ps(in + 2 * k + 4);
            _mm_stream_ps(left + k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
            _mm_stream_ps(right + k, _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
        }
        // Streaming stores are weakly ordered; the fence completes them before any later store,
        // such as one that publishes the data to another thread.
        _mm_sfence();
    }
#endif
    // Handles the up to three frames left by the vector loop, or all of them when that loop did
    // not run.
    for (; k < frames; ++k) {
        left[k] = in[2 * k];
        right[k] = in[2 * k + 1];
    }
}

void Deinterleave(const float* __restrict in, const std::vector<float*>& out, int32_t channels, int64_t at, int64_t frames)
{
    if (channels == 2) {
        DeinterleaveStereo(in, out[0] + at, out[1] + at, frames);
        return;
    }
    for (int32_t c = 0; c < channels; ++c) {
        float* channel = out[static_cast<size_t>(c)] + at;
        for (int64_t k = 0; k < frames; ++k)
            channel[k] = in[k * channels + c];
    }
}

// Gives every channel an uninitialised buffer of frames samples (the decoder fills them).
bool AllocateChannels(CAudioData& data, int32_t channels, int64_t frames)
{
    for (int32_t c = 0; c < channels; ++c) {
        // The non-throwing form turns a lack of memory into a null result for the caller instead
        // of an exception.
        float* samples = new (std::nothrow) float[static_cast<size_t>(frames)];
        if (samples == nullptr)
            return false;
        data.GetStream(c).SetSamples(samples, static_cast<int32_t>(frames), 0, 1, true);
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
        // Capping the request at the frames left keeps writes inside the buffers; 40000 frames are
        // read as 16384, 16384 and 7232.
        const sf_count_t want = std::min<sf_count_t>(kFramesPerRead, frames - done);
        const sf_count_t got = sf_readf_float(file, piece.data(), want);
        if (got <= 0)
            break;
        Deinterleave(piece.data(), out, channels, done, got);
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
    // The product is formed only once frames is below the cap, so a huge header count never
    // reaches the multiplication.
    if (frames >= kMaxAudioDataSamples || frames * info.channels > kMaxAudioDataSamples)
        return nullptr;
    sf_command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_FALSE);
    auto data = std::make_unique<CAudioData>();
    data->SetSampleRate(static_cast<double>(info.samplerate));
    data->SetSamplesCount(static_cast<uint64_t>(frames));
    data->SetChannelsCount(info.channels);
    if (!AllocateChannels(*data, info.channels, frames))
        return nullptr;
    const int64_t read = ReadFrames(file.get(), *data, info.channels, frames);
    if (read <= 0)
        return nullptr;
    // A file that ends early keeps what it held.
    data->SetSamplesCount(static_cast<uint64_t>(read));
    // The streams carry their own counts, and the tail beyond read is uninitialised memory, so
    // these must shrink along with the total.
    for (int32_t c = 0; c < info.channels; ++c)
        data->GetStream(c).SetSamplesCount(static_cast<int32_t>(read));
    return data.release();
}

} // namespace Vesk::Audio
