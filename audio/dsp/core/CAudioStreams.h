#pragma once

#include "audio/dsp/core/CAudioStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// A block of channels over an array of views; optionally owns the array (array new).
class CAudioStreams : public Containers::IVector<IAudioStream> {
public:
    CAudioStreams(CAudioStream* streams, int32_t count, bool ownsArray = false)
        : m_Streams(streams), m_OwnsArray(ownsArray), m_Count(streams ? count : 0)
    {
    }
    CAudioStreams(const CAudioStreams&) = delete;
    CAudioStreams& operator=(const CAudioStreams&) = delete;
    ~CAudioStreams() override
    {
        if (m_OwnsArray)
            delete[] m_Streams;
    }

    int GetCount() const override { return m_Count; }
    const IAudioStream& GetAt(int index) const override { return m_Streams[index]; }
    IAudioStream& GetAt(int index) override { return m_Streams[index]; }

private:
    CAudioStream* m_Streams;
    bool m_OwnsArray;
    int32_t m_Count;
};

} // namespace Vesk::Audio::DSP
