#pragma once
// Runs a plug-in's processor the way an effect slot does: prepared for stereo at 48 kHz with
// 64-sample blocks, fed a fixed stereo noise block (separate input and output streams).

#include <cmath>
#include <random>

#include "audio/dsp/core/IFilter.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/ProcessSetup.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::TestSupport {

class CPluginStereoBlock {
public:
    static constexpr int kChannels = 2;
    static constexpr int kBlock = 64;
    static constexpr double kRate = 48000.0;

    CPluginStereoBlock()
    {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> dist(-0.5f, 0.5f);
        for (int c = 0; c < kChannels; ++c)
            for (int i = 0; i < kBlock; ++i)
                m_inputs.Channel(c)[i] = dist(rng);
        m_data.inputs = &m_inputs;
        m_data.outputs = &m_outputs;
        m_data.samplesCount = kBlock;
    }

    static void Prepare(Audio::Plugin::IAudioPlugin& plugin)
    {
        Audio::Plugin::ProcessSetup setup;
        setup.maxBlockSize = kBlock;
        setup.mode = Audio::Plugin::kSlotProcessMode;
        setup.inputsCount = kChannels;
        setup.outputsCount = kChannels;
        plugin.GetProcessor()->Prepare(setup, kRate);
    }

    void Run(Audio::Plugin::IAudioPlugin& plugin) { plugin.GetProcessor()->Process(m_data); }
    [[nodiscard]] const Audio::DSP::CProcessData& Data() const { return m_data; }
    [[nodiscard]] const float* Output(int channel) const { return m_outputs.Read(channel); }

    // True when every output sample is finite; peak is the largest magnitude.
    [[nodiscard]] bool OutputIsFinite(double& peak) const
    {
        peak = 0.0;
        for (int c = 0; c < kChannels; ++c)
            for (int i = 0; i < kBlock; ++i) {
                const float v = m_outputs.Read(c)[i];
                if (!std::isfinite(v))
                    return false;
                peak = std::fmax(peak, std::fabs(v));
            }
        return true;
    }

private:
    CTestStreams m_inputs{kChannels, kBlock};
    CTestStreams m_outputs{kChannels, kBlock};
    Audio::DSP::CProcessData m_data;
};

} // namespace Vesk::TestSupport
