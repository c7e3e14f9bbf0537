#pragma once

#include <typeinfo>

#include "audio/dsp/core/CAudioStream.h"
#include "framework/core/containers/IVector.h"
#include "framework/core/core/HotPath.h"

namespace Vesk::Audio::DSP {

// A block of channels over an array of views; optionally owns the array (array new).
class CAudioStreams final : public Containers::IVector<IAudioStream> {
public:
    CAudioStreams(CAudioStream* streams, int32_t count, bool ownsArray = false)
        : m_streams(streams), m_ownsArray(ownsArray), m_count(streams ? count : 0)
    {
    }
    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;
    ~CAudioStreams() override
    {
        if (m_ownsArray)
            delete[] m_streams;
    }

    VESK_HOT_PATH int GetCount() const override { return m_count; }
    VESK_HOT_PATH const IAudioStream& GetAt(int index) const override { return m_streams[index]; }
    IAudioStream& GetAt(int index) override { return m_streams[index]; }

    // The views of streams that are a block of this type made in this module (GetCount() of
    // them), null for any other: a per-block reader then asks the views without the interface.
    // Any thread.
    [[nodiscard]] static const CAudioStream* ViewsOf(const Containers::IVector<IAudioStream>& streams) noexcept
    {
        return &typeid(streams) == &typeid(CAudioStreams) ? static_cast<const CAudioStreams&>(streams).m_streams : nullptr;
    }

private:
    CAudioStream* m_streams;
    bool m_ownsArray;
    int32_t m_count;
};

} // namespace Vesk::Audio::DSP
