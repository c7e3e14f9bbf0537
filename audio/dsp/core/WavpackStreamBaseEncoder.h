#pragma once

#include <cstdint>

#include <wavpack/wavpack.h>

#include "audio/dsp/core/IAudioData.h"
#include "audio/dsp/core/IAudioStream.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/Array.h"

namespace Vesk::Audio::DSP {

// Samples of all channels interleaved as 32-bit words (the IEEE bits of the float samples).
using WavpackInterleaveBuffer = Core::Array<int32_t>;

// Turns one block of float streams into exactly one self-contained WavPack block (lossless or
// lossy) written into the caller's buffer: the compressed audio of the network link.
class WavpackStreamBaseEncoder {
public:
    // WavPack takes block lengths from 50 to 8000 samples.
    static constexpr int32_t kMinBlockLength = 50;
    static constexpr int32_t kMaxBlockLength = 8000;

    explicit WavpackStreamBaseEncoder(int32_t channels);
    WavpackStreamBaseEncoder(const WavpackStreamBaseEncoder&) = delete;
    WavpackStreamBaseEncoder& operator=(const WavpackStreamBaseEncoder&) = delete;
    virtual ~WavpackStreamBaseEncoder();

    // Sizes the interleave buffer for blocks of up to maxSamples; the rate is rounded.
    void SetFormat(int32_t maxSamples, double sampleRate);
    // qualityType: 0 fast, 2 high, 3 very high, other normal; quality 0 (best) .. 1 (smallest).
    void SetLossyMode(int32_t qualityType, double quality);
    void SetLosslessMode(int32_t qualityType);
    // The worst case of Encode for n samples: max(n, 50) x channels x 8 + 1024 bytes.
    int32_t GetMaxEncodedSize(int32_t n) const;
    // Encodes n samples of every channel; answers the bytes written, 0 on failure (the sender then
    // sends raw audio). n must not exceed the maximum SetFormat sized for.
    int32_t Encode(const Containers::IVector<IAudioStream>& streams, void* output, int32_t n);

    int32_t GetChannelsCount() const { return m_config.num_channels; }
    const WavpackConfig& GetConfiguration() const { return m_config; }
    bool IsReady() const { return m_ready; }

    static int32_t ChannelMask(int32_t channels);

private:
    struct OutputState {
        unsigned char* target = nullptr;
        int64_t written = 0;
        int64_t firstBlockSize = 0;
        bool error = false;
        int64_t capacity = 0;
    };

    static int BlockOutput(void* id, void* data, int32_t bcount);
    static int32_t QualityFlag(int32_t qualityType);
    bool Reconfigure();

    WavpackConfig m_config{};
    WavpackContext* m_context = nullptr;
    OutputState m_output;
    WavpackInterleaveBuffer m_interleaved;
    int64_t m_maxSamples = 0;
    bool m_configurationChanged = true;
    bool m_ready = true;
    bool m_contextConfigured = false; // a configuration was applied to m_context
};

// The encoder the sender makes afresh for every block.
class WavpackStreamSingleFrameEncoder : public WavpackStreamBaseEncoder {
public:
    using WavpackStreamBaseEncoder::WavpackStreamBaseEncoder;
    ~WavpackStreamSingleFrameEncoder() override = default;
};

// Limits of what a received block may ask the decoder to allocate: the sender never packs more
// than the encoder's block maximum, and the link carries at most this many channels.
constexpr int32_t kMaxDecodedChannels = 256;
constexpr int64_t kMaxDecodedSamples = WavpackStreamBaseEncoder::kMaxBlockLength;

// Makes the audio data object of a decoded block: every stream must hold samplesCount samples.
using AudioDataMaker = IAudioData* (*)(double sampleRate, uint64_t samplesCount, int32_t channelsCount);

// Decodes one received WavPack block of float audio into a new audio data object made by make
// (owned by the caller), or answers null: not whole WavPack blocks (each at least 32 bytes, starting
// with "wvpk", its declared size + 8 bytes long, together exactly length bytes), not a float
// block, no channels, rate or samples, or counts beyond the limits above. buffer is a reusable work array of the receiving
// thread.
IAudioData* DecodeWavpackFrame(WavpackInterleaveBuffer& buffer, const void* bytes, int32_t length, AudioDataMaker make);

} // namespace Vesk::Audio::DSP
