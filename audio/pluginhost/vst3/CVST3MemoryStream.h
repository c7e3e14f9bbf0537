#pragma once

#include <cstddef>
#include <vector>

#include "audio/pluginhost/vst3/TVST3Object.h"

namespace Vesk::Audio::VST3Host {

// A growable byte stream in memory that plug-ins read their state from and write it into. A
// plug-in cannot make it grow beyond kMaxSize. Used by one thread at a time.
class CVST3MemoryStream : public TVST3Object<Steinberg::IBStream> {
public:
    // The most a plug-in may write into one stream (its state chunk).
    static constexpr std::size_t kMaxSize = std::size_t(256) << 20;

    CVST3MemoryStream() = default;
    CVST3MemoryStream(const void* data, std::size_t size);

    Steinberg::tresult read(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult write(void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult tell(Steinberg::int64* pos) override;

    [[nodiscard]] const std::vector<unsigned char>& GetData() const { return m_data; }

private:
    ~CVST3MemoryStream() override = default;

    std::vector<unsigned char> m_data;
    std::size_t m_position = 0;
};

} // namespace Vesk::Audio::VST3Host
