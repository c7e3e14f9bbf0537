#pragma once

#include "audio/dsp/core/CEmptyStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// Any number of silent inputs of one length, all the same shared stream; never allocates, so it
// can be built on the stack per block or kept and reshaped block after block.
class CEmptyStreams : public Containers::IVector<IAudioStream> {
public:
    CEmptyStreams(int32_t count = 0, int32_t samplesCount = 0) : m_Count(count), m_Stream(samplesCount) {}

    int GetCount() const override { return m_Count; }
    const IAudioStream& GetAt(int) const override { return m_Stream; }
    IAudioStream& GetAt(int) override { return m_Stream; }

    void SetCount(int32_t count) { m_Count = count; }
    void SetSamplesCount(int32_t samplesCount) { m_Stream.SetSamplesCount(samplesCount); }

private:
    int32_t m_Count;
    CEmptyStream m_Stream;
};

} // namespace Vesk::Audio::DSP
