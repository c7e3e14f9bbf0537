#pragma once

#include "audio/dsp/core/CEmptyStream.h"
#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP {

// Any number of silent inputs of one length, all the same shared stream; never allocates, so it
// can be built on the stack per block or kept and reshaped block after block.
class CEmptyStreams : public Containers::IVector<IAudioStream> {
public:
    CEmptyStreams(int32_t count = 0, int32_t samplesCount = 0) : m_count(count), m_stream(samplesCount) {}

    int GetCount() const override { return m_count; }
    const IAudioStream& GetAt(int) const override { return m_stream; }
    IAudioStream& GetAt(int) override { return m_stream; }

    void SetCount(int32_t count) { m_count = count; }
    void SetSamplesCount(int32_t samplesCount) { m_stream.SetSamplesCount(samplesCount); }

private:
    int32_t m_count;
    CEmptyStream m_stream;
};

} // namespace Vesk::Audio::DSP
