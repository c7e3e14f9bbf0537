#pragma once
// WavPack on its own, for the link bench's references: contexts that pack interleaved 32-bit float
// words into memory and unpack them from memory, with none of the link's messages or audio objects
// around them.
#include <wavpack/wavpack.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Vesk::Bench::WavpackReference {

// Flags for the library's fastest lossless mode, and for the mode the link's encoder uses.
constexpr int kFastFlags = CONFIG_FAST_FLAG;
constexpr int kLinkFlags = CONFIG_EXTRA_MODE | CONFIG_VERY_HIGH_FLAG;
constexpr int kLinkExtraLevel = 1;

// Where an encoder's blocks go: appended to one byte vector.
struct CSink {
    std::vector<unsigned char> bytes;
};

inline int AppendBlock(void* id, void* data, int32_t count)
{
    auto* sink = static_cast<CSink*>(id);
    const auto* begin = static_cast<const unsigned char*>(data);
    sink->bytes.insert(sink->bytes.end(), begin, begin + count);
    return 1;
}

// An encoder for `channels` interleaved float channels at 48 kHz; fast mode or the link's mode.
// blockSamples 0 lets the library choose. Null when the library refuses the configuration.
inline WavpackContext* OpenEncoder(CSink& sink, int channels, bool fast, int32_t blockSamples)
{
    WavpackContext* context = WavpackOpenFileOutput(&AppendBlock, &sink, nullptr);
    if (context == nullptr)
        return nullptr;
    WavpackConfig config{};
    config.bits_per_sample = 32;
    config.bytes_per_sample = 4;
    config.float_norm_exp = 127;
    config.num_channels = channels;
    config.channel_mask = channels == 1 ? 4 : (1 << std::min(channels, 18)) - 1;
    config.sample_rate = 48000;
    config.block_samples = blockSamples;
    config.flags = fast ? kFastFlags : kLinkFlags;
    config.xmode = fast ? 0 : kLinkExtraLevel;
    if (!WavpackSetConfiguration64(context, &config, -1, nullptr) || !WavpackPackInit(context)) {
        WavpackCloseFile(context);
        return nullptr;
    }
    return context;
}

// Reads a whole encoded stream from memory, for the library's file decoder.
class CMemoryReader {
public:
    explicit CMemoryReader(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

    static WavpackStreamReader64* Functions()
    {
        static WavpackStreamReader64 functions = {&Read,     nullptr, &Position, &SeekAbsolute, &SeekRelative,
                                                  &PushBack, &Length, &CanSeek,  nullptr,       nullptr};
        return &functions;
    }

private:
    static CMemoryReader& Of(void* id) { return *static_cast<CMemoryReader*>(id); }
    static int32_t Read(void* id, void* data, int32_t count)
    {
        CMemoryReader& self = Of(id);
        const int64_t left = static_cast<int64_t>(self.m_bytes.size()) - self.m_position;
        const auto n = static_cast<int32_t>(std::clamp<int64_t>(left, 0, count));
        if (n > 0)
            std::memcpy(data, self.m_bytes.data() + self.m_position, static_cast<size_t>(n));
        self.m_position += n;
        return n;
    }
    static int64_t Position(void* id) { return Of(id).m_position; }
    static int SeekAbsolute(void* id, int64_t position)
    {
        Of(id).m_position = std::clamp<int64_t>(position, 0, static_cast<int64_t>(Of(id).m_bytes.size()));
        return 0;
    }
    static int SeekRelative(void* id, int64_t delta, int mode)
    {
        const int64_t base = mode == SEEK_SET   ? 0
                             : mode == SEEK_CUR ? Of(id).m_position
                                                : static_cast<int64_t>(Of(id).m_bytes.size());
        return SeekAbsolute(id, base + delta);
    }
    static int PushBack(void* id, int c)
    {
        if (Of(id).m_position > 0)
            --Of(id).m_position;
        return c;
    }
    static int64_t Length(void* id) { return static_cast<int64_t>(Of(id).m_bytes.size()); }
    static int CanSeek(void*) { return 1; }

    const std::vector<unsigned char>& m_bytes;
    int64_t m_position = 0;
};

} // namespace Vesk::Bench::WavpackReference
