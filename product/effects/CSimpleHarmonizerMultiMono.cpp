/*
 * Runs the harmonizer with a separate pitch detection for every channel, so each one's voices
 * follow its own notes. All channels share one controls object with the settings and gains, but
 * each has its own decimation chain, correlation, and line, rate and window per voice. Set-up
 * sizes these arrays, and their length is the channel count used by the later calls. In each frame
 * all detections come first, and then every channel is mixed from its dry sample and its voices.
 */
#include "product/effects/CSimpleHarmonizerMultiMono.h"

#include <cmath>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/FilterMakerInfo.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/filters/FrameLoop.h"

namespace Vesk::Audio::DSP::Filters {

CSimpleHarmonizerMultiMono::CSimpleHarmonizerMultiMono(int32_t channels)
    : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_work(channels, channels, 0)
{
    AssignParamInfos(m_inputParams, CHarmonizerControls::GetParamInfos());
}

void CSimpleHarmonizerMultiMono::OnSetup(const CProcessSetup&, bool, double newRate, double)
{
    SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
    const int32_t channels = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
    const auto count = static_cast<std::size_t>(channels > 0 ? channels : 0);
    // Both arrays must reach their final size before their data pointers go to the controls, as a
    // later resize could move the elements.
    m_chains.resize(count);
    m_correlations.resize(count);
    m_controls.Setup(channels, m_inputsCount, newRate, m_chains.data(), m_correlations.data(), channels);
    const int32_t line = CHarmonizerControls::LineSize(newRate);
    for (std::vector<CSingleChannelPitchShiftVoice>& voices : m_voices) {
        voices.resize(count);
        for (CSingleChannelPitchShiftVoice& voice : voices) {
            (void)voice.state.delayLine.SetSize(line);
            voice.state.Reset();
        }
    }
}

// Clears one voice in every channel. The taps aren't touched, so rate, mode and window survive the
// reset.
void CSimpleHarmonizerMultiMono::ResetVoices(int voice) noexcept
{
    for (CSingleChannelPitchShiftVoice& channel : m_voices[voice])
        channel.state.Reset();
}

void CSimpleHarmonizerMultiMono::OnReset()
{
    for (int k = 0; k < kVoices; ++k)
        ResetVoices(k);
    m_controls.ResetOversampler();
}

void CSimpleHarmonizerMultiMono::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    if (m_sampleRate == 0.0)
        return;
    const auto count = static_cast<int32_t>(m_chains.size());
    // The same settings go to all chains, so a changed decimation factor reaches every channel and
    // both voices are reset below.
    const CHarmonizerControls::CParamsChange change = m_controls.ApplyParams(values, m_sampleRate, m_chains.data(), count);
    for (int k = 0; k < kVoices; ++k) {
        if (change.turnedOn[k] || change.factorChanged)
            ResetVoices(k);
        // A change of the extra-tap count rescales the windows; the lines play on.
        for (CSingleChannelPitchShiftVoice& channel : m_voices[k])
            (void)channel.taps.SetMode(change.mode);
    }
    // The windows are computed after SetMode, because they depend on the extra taps it selects.
    UpdateGainsAndWindows();
    // With no channels there is no voice to read. Otherwise the first channel can stand for all,
    // as every channel gets the same mode and window rule.
    if (m_outputsCount > 0 && !m_voices[0].empty())
        m_tailSize = m_controls.TailFor(m_voices[0][0].taps.windowLength);
}

void CSimpleHarmonizerMultiMono::SetStepRecord(int order, const Containers::IConstValueVector<double>& steps) noexcept
{
    m_controls.ConvertRampSet(steps, order, m_sampleRate);
}

void CSimpleHarmonizerMultiMono::UpdateGainsAndWindows() noexcept
{
    // Each channel has its own taps, so the shared window length is written to every one of them.
    for (std::vector<CSingleChannelPitchShiftVoice>& voices : m_voices)
        for (CSingleChannelPitchShiftVoice& channel : voices)
            channel.taps.windowLength = m_controls.WindowFor(channel.taps.extraTaps);
    m_controls.UpdateGains();
}

void CSimpleHarmonizerMultiMono::ProcessFrame(double* frame) noexcept
{
    const CPitchDetectorSettings& detector = m_controls.GetDetector();
    const auto channels = static_cast<int32_t>(m_chains.size());
    for (int32_t i = 0; i < channels; ++i) {
        const auto c = static_cast<std::size_t>(i);
        // A fresh reading for each channel keeps one channel's note from reaching another. The
        // detector object holds only shared settings here; what it accumulates lives in the chain
        // and correlation passed to it.
        CPitchDetection detection;
        // Skipping leaves the channel's increments alone, so its voices hold the last counted note
        // through pauses and unclear pitch.
        if (!detector.Push(m_chains[c], m_correlations[c], frame[i], detection) || !CPitchDetectorSettings::Counts(detection))
            continue;
        for (int k = 0; k < kVoices; ++k)
            if (m_controls.IsVoiceOn(k))
                m_voices[k][c].taps.increment = m_controls.RateForNote(k, detection.note);
    }
    for (int32_t j = 0; j < channels; ++j) {
        const auto c = static_cast<std::size_t>(j);
        CPitchShiftVoice* taps[kVoices] = {};
        CPitchShiftVoiceChannel* states[kVoices] = {};
        for (int k = 0; k < kVoices; ++k) {
            CSingleChannelPitchShiftVoice& voice = m_voices[k][c];
            states[k] = &voice.state;
            // The entry stays null for a voice that is off or has no window, while its state is
            // passed in either case.
            if (m_controls.IsVoiceOn(k) && voice.taps.windowLength > 0.0)
                taps[k] = &voice.taps;
        }
        // The input is kept because the frame is overwritten in place and both the dry part and
        // the voices need it.
        const double x = frame[j];
        frame[j] = m_controls.DryGain(j) * x + m_controls.VoicesStep(j, x, taps, states);
    }
}

void CSimpleHarmonizerMultiMono::ProcessAudio(const CProcessData& data) noexcept
{
    // No phase reduction between blocks: each voice keeps its phase inside its window as it
    // wraps sample by sample.
    SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
}

} // namespace Vesk::Audio::DSP::Filters
