/*
 * Gives each test channel its own sample buffer, sized and zeroed at construction, then refilled
 * by index through Channel, Fill and FillAll. Channel indices run from 0 to GetCount() - 1 and are
 * passed straight to the collection.
 */
#pragma once

#include <cstdint>
#include <initializer_list>

#include "audio/dsp/core/CDynamicAudioStream.h"
#include "framework/core/coreutilities/TDynamicCollection.h"

namespace Vesk::TestSupport {

// A block of owned, audible, zeroed channels for feeding filters in tests.
class CTestStreams : public CoreUtilities::TDynamicCollection<Audio::DSP::CDynamicAudioStream, Audio::DSP::IAudioStream> {
public:
    CTestStreams(int32_t channels, int32_t samples)
    {
        GetVector().SetCount(channels, false);
        for (Audio::DSP::CDynamicAudioStream& stream : GetVector()) {
            stream.Resize(samples);
            stream.ZeroSamples();
            // The pointer is dropped: asking for write access after ZeroSamples is what leaves the
            // zeroed channel audible.
            stream.GetSamplesForWriting();
        }
    }
    float* Channel(int32_t j) { return GetVector()[j].GetSamplesForWriting(); }
    const float* Read(int32_t j) const { return GetVector()[j].GetSamples(); }
    void Fill(int32_t j, float value)
    {
        float* p = Channel(j);
        for (int32_t k = 0; k < GetVector()[j].GetSamplesCount(); ++k)
            p[k] = value;
    }
    void FillAll(float value)
    {
        for (int32_t j = 0; j < GetCount(); ++j)
            Fill(j, value);
    }
};

} // namespace Vesk::TestSupport
