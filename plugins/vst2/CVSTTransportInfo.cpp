#include "plugins/vst2/CVSTTransportInfo.h"

#include <cmath>

#include "framework/core/system/SpinWait.h"

namespace VeskExt::VSTPlugin {

using namespace Vesk::Platform::Vst2;

const VstTimeInfo* CVSTTransportInfo::Info() const
{
    int state = m_state.load(std::memory_order_acquire);
    if (state == kFetched)
        return m_info;
    // The first asker calls the host; one that asks meanwhile (a worker thread of the core, while
    // the audio thread's call is under way) waits the call out.
    if (state == kNotFetched && m_state.compare_exchange_strong(state, kFetching, std::memory_order_acquire)) {
        m_info = reinterpret_cast<const VstTimeInfo*>(m_effect.CallHost(audioMasterGetTime, 0, kTimeInfoFilter));
        m_state.store(kFetched, std::memory_order_release);
        return m_info;
    }
    while (m_state.load(std::memory_order_acquire) != kFetched)
        Vesk::System::CpuRelax();
    return m_info;
}

double CVSTTransportInfo::GetTempo() const
{
    return Has(kVstTempoValid) ? Info()->tempo : 0.0;
}

int32_t CVSTTransportInfo::GetTimeSignatureNumerator() const
{
    return Has(kVstTimeSigValid) ? Info()->timeSigNumerator : 0;
}

int32_t CVSTTransportInfo::GetTimeSignatureDenominator() const
{
    return Has(kVstTimeSigValid) ? Info()->timeSigDenominator : 0;
}

bool CVSTTransportInfo::IsPlaying() const
{
    return Has(kVstTransportPlaying);
}

bool CVSTTransportInfo::IsCycleActive() const
{
    return Has(kVstTransportCycleActive);
}

bool CVSTTransportInfo::IsRecording() const
{
    return Has(kVstTransportRecording);
}

int64_t CVSTTransportInfo::GetSamplePosition() const
{
    const auto* info = Info();
    if (info == nullptr || !std::isfinite(info->samplePos) || std::fabs(info->samplePos) > 9.0e18)
        return 0;
    return static_cast<int64_t>(std::llround(info->samplePos));
}

double CVSTTransportInfo::GetTimeInSeconds() const
{
    const auto* info = Info();
    return info != nullptr && info->sampleRate != 0.0 ? info->samplePos / info->sampleRate : 0.0;
}

double CVSTTransportInfo::GetPPQPosition() const
{
    return Has(kVstPpqPosValid) ? Info()->ppqPos : 0.0;
}

double CVSTTransportInfo::GetBarStartPPQPosition() const
{
    return Has(kVstBarsValid) ? Info()->barStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleStartPPQPosition() const
{
    return Has(kVstCyclePosValid) ? Info()->cycleStartPos : 0.0;
}

double CVSTTransportInfo::GetCycleEndPPQPosition() const
{
    return Has(kVstCyclePosValid) ? Info()->cycleEndPos : 0.0;
}

int32_t CVSTTransportInfo::FrameRateCode(int32_t hostRate)
{
    switch (hostRate) {
    case kVstSmpte24fps:
    case kVstSmpteFilm16mm:
    case kVstSmpteFilm35mm: return 1;
    case kVstSmpte25fps: return 2;
    case kVstSmpte2997fps: return 3;
    case kVstSmpte2997dfps: return 4;
    case kVstSmpte30fps: return 5;
    case kVstSmpte30dfps: return 6;
    case kVstSmpte239fps: return 7;
    case kVstSmpte249fps: return 8;
    case kVstSmpte599fps: return 9;
    case kVstSmpte60fps: return 10;
    default: return 0;
    }
}

int32_t CVSTTransportInfo::GetSMPTEFrameRate() const
{
    return Has(kVstSmpteValid) ? FrameRateCode(Info()->smpteFrameRate) : 0;
}

double CVSTTransportInfo::GetSMPTEOffset() const
{
    // The host counts eightieths of a frame.
    return Has(kVstSmpteValid) ? Info()->smpteOffset * 0.0125 : 0.0;
}

} // namespace VeskExt::VSTPlugin
