/*
 * Allocates sample storage for a given rate, length and channel count and exposes it through the
 * IAudioData interface. The constructor builds the array of stream objects, wraps it in m_streams,
 * then gives each stream its own float buffer. Both GetStreams overloads hand out that same
 * collection.
 */
#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/dsp/core/CAudioStream.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/IAudioData.h"

namespace Vesk::TestSupport {

// A stand-in for the network layer's audio data: one owned stride-1 array per channel. Make is
// the factory the frame decoder takes.
class COwnedAudioData : public Audio::DSP::IAudioData {
public:
    COwnedAudioData(double rate, uint64_t samples, int32_t channels)
        : m_rate(rate), m_samples(samples), m_array(new Audio::DSP::CAudioStream[static_cast<std::size_t>(channels)]),
          m_streams(m_array, channels, true)
    {
        // The buffers are not zeroed, so samples are indeterminate until someone writes them. The
        // length must fit int32_t.
        for (int32_t c = 0; c < channels; ++c)
            m_array[c].SetSamples(new float[samples], static_cast<int32_t>(samples), 0, 1, true);
    }
    double GetSampleRate() const override { return m_rate; }
    uint64_t GetSamplesCount() const override { return m_samples; }
    const Containers::IVector<Audio::DSP::IAudioStream>& GetStreams() const override { return m_streams; }
    Containers::IVector<Audio::DSP::IAudioStream>& GetStreams() override { return m_streams; }

    static Audio::DSP::IAudioData* Make(double rate, uint64_t samples, int32_t channels)
    {
        // The caller receives a raw pointer from new and must dispose of it.
        return new COwnedAudioData(rate, samples, channels);
    }

private:
    double m_rate;
    uint64_t m_samples;
    Audio::DSP::CAudioStream* m_array;
    Audio::DSP::CAudioStreams m_streams;
};

} // namespace Vesk::TestSupport
