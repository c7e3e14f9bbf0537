#pragma once
// What our own host measures for the signal of Ardour's "Sine Wave" dummy device: two seconds of a
// -18 dBFS sine (its period some thousand samples, as the device's varies from run to run) on the
// first input of a prepared processor, the other inputs silent, in 256-frame blocks at 48 kHz.
// The peak of each output over the last second, in dBFS.
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/IAudioProcessor.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::TestSupport {

inline constexpr int kDummySineBlock = 256;
inline constexpr double kDummySineRate = 48000.0;
// The sine's level, dBFS.
inline constexpr double kDummySineLevel = -18.0;

// Prepares and starts the processor, runs the sine, stops it.
inline std::vector<double> DummySinePeaks(Audio::Plugin::IAudioProcessor& processor, int inputs, int outputs)
{
    Audio::Plugin::ProcessSetup setup;
    setup.maxBlockSize = kDummySineBlock;
    setup.inputsCount = inputs;
    setup.outputsCount = outputs;
    processor.Prepare(setup, kDummySineRate);
    processor.Start();
    CTestStreams in(inputs, kDummySineBlock), out(outputs, kDummySineBlock);
    const double amplitude = std::pow(10.0, kDummySineLevel / 20.0);
    std::vector<float> peaks(static_cast<size_t>(outputs), 0.0f);
    const int blocks = static_cast<int>(2 * kDummySineRate) / kDummySineBlock;
    int64_t n = 0;
    for (int b = 0; b < blocks; ++b) {
        for (int s = 0; s < kDummySineBlock; ++s, ++n)
            in.Channel(0)[s] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * static_cast<double>(n) / 1307.0));
        Audio::DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kDummySineBlock;
        processor.Process(data);
        for (int c = 0; b >= blocks / 2 && c < outputs; ++c) {
            for (int s = 0; s < kDummySineBlock; ++s)
                peaks[static_cast<size_t>(c)] = std::max(peaks[static_cast<size_t>(c)], std::fabs(out.Read(c)[s]));
        }
    }
    processor.Stop();
    std::vector<double> decibels;
    for (float peak : peaks)
        decibels.push_back(20.0 * std::log10(static_cast<double>(peak)));
    return decibels;
}

} // namespace Vesk::TestSupport
