#pragma once

#include "audio/dsp/core/CAudioStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// A block of channels over an array of views; optionally owns the array (array new).
class CAudioStreams : public Containers::IVector<IAudioStream> {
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

    int GetCount() const override { return m_count; }
    const IAudioStream& GetAt(int index) const override { return m_streams[index]; }
    IAudioStream& GetAt(int index) override { return m_streams[index]; }

private:
    CAudioStream* m_streams;
    bool m_ownsArray;
    int32_t m_count;
};

} // namespace Vesk::Audio::DSP
