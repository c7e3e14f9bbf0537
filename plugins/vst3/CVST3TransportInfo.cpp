/*
 * Translates the host's process context into the values the DSP core asks for. Fields that the
 * host may leave unset are read through Has, which tests for a null context and then for the
 * matching state bit, so a missing value comes back as 0 instead of stale data. Nothing is cached:
 * each getter reads the context again.
 */
#include "plugins/vst3/CVST3TransportInfo.h"

namespace VeskExt::VST3Plugin {

using Steinberg::Vst::ProcessContext;

namespace {
// The frame-rate codes of the transport information.
constexpr int32_t kFps24 = 1;
constexpr int32_t kFps25 = 2;
constexpr int32_t kFps30 = 5;
constexpr int32_t kFps30Drop = 6;
constexpr int32_t kFps60 = 10;
// The drop-frame flag of the context's frame rate.
constexpr Steinberg::uint32 kDropRate = 1u << 1;
// Sub-frames are eightieths of a frame.
constexpr double kSubframe = 0.0125;
} // namespace

double CVST3TransportInfo::GetTempo() const
{
    return Has(ProcessContext::kTempoValid) ? m_context->tempo : 0.0;
}

int32_t CVST3TransportInfo::GetTimeSignatureNumerator() const
{
    return Has(ProcessContext::kTimeSigValid) ? m_context->timeSigNumerator : 0;
}

int32_t CVST3TransportInfo::GetTimeSignatureDenominator() const
{
    return Has(ProcessContext::kTimeSigValid) ? m_context->timeSigDenominator : 0;
}

bool CVST3TransportInfo::IsPlaying() const
{
    return Has(ProcessContext::kPlaying);
}

bool CVST3TransportInfo::IsCycleActive() const
{
    return Has(ProcessContext::kCycleActive);
}

bool CVST3TransportInfo::IsRecording() const
{
    return Has(ProcessContext::kRecording);
}

int64_t CVST3TransportInfo::GetSamplePosition() const
{
    return m_context != nullptr ? m_context->projectTimeSamples : 0;
}

double CVST3TransportInfo::GetTimeInSeconds() const
{
    // A zero sample rate is refused because it is the divisor. With 96000 samples at 48000 the
    // result is 2.0 seconds.
    if (m_context == nullptr || m_context->sampleRate == 0.0)
        return 0.0;
    return static_cast<double>(m_context->projectTimeSamples) / m_context->sampleRate;
}

double CVST3TransportInfo::GetPPQPosition() const
{
    return Has(ProcessContext::kProjectTimeMusicValid) ? m_context->projectTimeMusic : 0.0;
}

double CVST3TransportInfo::GetBarStartPPQPosition() const
{
    return Has(ProcessContext::kBarPositionValid) ? m_context->barPositionMusic : 0.0;
}

// Depends on kCycleValid, not on kCycleActive, so the cycle's bounds can be known while cycling is
// switched off.
double CVST3TransportInfo::GetCycleStartPPQPosition() const
{
    return Has(ProcessContext::kCycleValid) ? m_context->cycleStartMusic : 0.0;
}

double CVST3TransportInfo::GetCycleEndPPQPosition() const
{
    return Has(ProcessContext::kCycleValid) ? m_context->cycleEndMusic : 0.0;
}

int32_t CVST3TransportInfo::GetSMPTEFrameRate() const
{
    if (!Has(ProcessContext::kSmpteValid))
        return 0;
    switch (m_context->frameRate.framesPerSecond) {
    case 24: return kFps24;
    case 25: return kFps25;
    // The drop-frame flag is looked at for 30 frames per second alone: 30 gives 5 without the flag
    // and 6 with it.
    case 30: return (m_context->frameRate.flags & kDropRate) != 0 ? kFps30Drop : kFps30;
    case 60: return kFps60;
    default: return 0;
    }
}

double CVST3TransportInfo::GetSMPTEOffset() const
{
    // The result is in frames: 160 sub-frames give 2.0.
    return Has(ProcessContext::kSmpteValid) ? m_context->smpteOffsetSubframes * kSubframe : 0.0;
}

} // namespace VeskExt::VST3Plugin
