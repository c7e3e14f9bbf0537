/*
 * Detects one pitch for all channels and plays up to two shifted voices beside the dry signal. In
 * every frame the summed inputs feed the detector, a reading that counts sets the voices' read
 * rates, and then each channel mixes its dry sample with its voices. The controls object holds the
 * settings, gains and detector, while this class owns the detector's state and the voices' lines.
 * Set-up has to come before parameters are applied, and voice phases are reduced after each block.
 */
#include "product/effects/CSimpleHarmonizer.h"

#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"

namespace Vesk::Audio::DSP::Filters {

CSimpleHarmonizer::CSimpleHarmonizer(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0)
{
    AssignParamInfos(m_inputParams, CHarmonizerControls::GetParamInfos());
}

void CSimpleHarmonizer::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    // Only channels that have both an input and an output carry voices, although the detector
    // listens to all inputs.
    const int32_t channels = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
    m_controls.Setup(channels, m_inputsCount, newRate, &m_chain, &m_correlation, 1);
    const int32_t line = CHarmonizerControls::LineSize(newRate);
    for (CMultiChannelPitchShiftVoice& voice : m_voices)
        voice.SetChannelCount(channels, line);
}

void CSimpleHarmonizer::OnReset()
{
    for (CMultiChannelPitchShiftVoice& voice : m_voices)
        voice.ResetChannels();
    m_controls.ResetOversampler();
}

void CSimpleHarmonizer::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    const CHarmonizerControls::CParamsChange change = m_controls.ApplyParams(values, m_sampleRate, &m_chain, 1);
    for (int k = 0; k < kVoices; ++k) {
        CMultiChannelPitchShiftVoice& voice = m_voices[k];
        if (change.turnedOn[k] || change.factorChanged)
            voice.ResetChannels();
        // SetMode needs its own statement: joined to the condition above with ||, it would be
        // skipped whenever that one is true, and the voice would keep its old mode.
        if (voice.taps.SetMode(change.mode))
            voice.ResetChannels();
    }
    // This follows the mode change because the window depends on the extra taps, and the tail
    // length below reads the window in turn.
    UpdateGainsAndWindows();
    m_tailSize = m_controls.TailFor(m_voices[0].taps.windowLength);
}

void CSimpleHarmonizer::SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept
{
    m_controls.ConvertRampSet(steps, order, m_sampleRate);
}

void CSimpleHarmonizer::UpdateGainsAndWindows() noexcept
{
    for (CMultiChannelPitchShiftVoice& voice : m_voices)
        voice.taps.windowLength = m_controls.WindowFor(voice.taps.extraTaps);
    m_controls.UpdateGains();
}

void CSimpleHarmonizer::ProcessFrame(double* frame) noexcept
{
    double sum = 0.0;
    for (int32_t i = 0; i < m_inputsCount; ++i)
        sum += frame[i];
    // Push must see every frame and so stands first in the condition. When there is no new
    // reading, or it doesn't count, the voices go on at their last rate.
    if (m_controls.GetDetector().Push(m_chain, m_correlation, sum, m_detection) && CPitchDetectorSettings::Counts(m_detection)) {
        for (int k = 0; k < kVoices; ++k)
            if (m_controls.IsVoiceOn(k))
                m_voices[k].taps.increment = m_controls.RateForNote(k, m_detection.note);
    }
    // A null entry marks a voice that is off or has no window yet; the channel states are filled
    // in for both voices regardless.
    CPitchShiftVoice* taps[kVoices] = {};
    for (int k = 0; k < kVoices; ++k)
        if (m_controls.IsVoiceOn(k) && m_voices[k].taps.windowLength > 0.0)
            taps[k] = &m_voices[k].taps;
    const int32_t channels = m_controls.GetChannels();
    for (int32_t j = 0; j < channels; ++j) {
        CPitchShiftVoiceChannel* states[kVoices] = {};
        for (int k = 0; k < kVoices; ++k)
            states[k] = &m_voices[k].channels[static_cast<std::size_t>(j)];
        const double x = frame[j];
        frame[j] = m_controls.DryGain(j) * x + m_controls.VoicesStep(j, x, taps, states);
    }
}

void CSimpleHarmonizer::ReducePhases() noexcept
{
    for (CMultiChannelPitchShiftVoice& voice : m_voices) {
        const double length = voice.taps.windowLength;
        // A window of zero has to be skipped, since fmod by zero yields NaN and would spoil the
        // phase for good.
        if (length == 0.0)
            continue;
        // The position inside the window stays the same: a phase of 2500 in a window of 1000
        // becomes 500.
        for (CPitchShiftVoiceChannel& state : voice.channels)
            state.phase = std::fmod(state.phase, length);
    }
}

void CSimpleHarmonizer::ProcessAudio(const CProcessData& data) noexcept
{
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
    ReducePhases();
}

} // namespace Vesk::Audio::DSP::Filters
