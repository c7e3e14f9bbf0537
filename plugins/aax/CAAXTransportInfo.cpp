#include "plugins/aax/CAAXTransportInfo.h"

#include <cmath>

namespace VeskExt::AAXPlugin {

namespace Aax = Vesk::Platform::Aax;

namespace {
// Frame-rate codes above this one have no counterpart in the core's codes.
constexpr int32_t kLastFrameRate = 7;
} // namespace

CAAXTransportInfo::CAAXTransportInfo(const Aax::IAaxTransport* transport, double sampleRate, bool recording)
    : m_transport(transport), m_sampleRate(sampleRate), m_recording(recording)
{
    uint32_t ticks = 0;
    if (m_transport != nullptr && m_transport->GetCurrentTicksPerBeat(ticks) == Aax::kSuccess && ticks > 0)
        m_ticksPerBeat = static_cast<double>(ticks);
}

double CAAXTransportInfo::GetTempo() const
{
    double tempo = 0.0;
    if (m_transport == nullptr || m_transport->GetCurrentTempo(tempo) != Aax::kSuccess)
        return 0.0;
    return tempo;
}

int32_t CAAXTransportInfo::GetTimeSignatureNumerator() const
{
    int32_t numerator = 0;
    int32_t denominator = 0;
    if (m_transport == nullptr || m_transport->GetCurrentMeter(numerator, denominator) != Aax::kSuccess)
        return 0;
    return numerator;
}

int32_t CAAXTransportInfo::GetTimeSignatureDenominator() const
{
    int32_t numerator = 0;
    int32_t denominator = 0;
    if (m_transport == nullptr || m_transport->GetCurrentMeter(numerator, denominator) != Aax::kSuccess)
        return 0;
    return denominator;
}

bool CAAXTransportInfo::IsPlaying() const
{
    bool playing = false;
    return m_transport != nullptr && m_transport->IsTransportPlaying(playing) == Aax::kSuccess && playing;
}

bool CAAXTransportInfo::IsCycleActive() const
{
    const CLoop& loop = Loop();
    return loop.valid && loop.looping;
}

int64_t CAAXTransportInfo::GetSamplePosition() const
{
    if (m_transport == nullptr)
        return 0;
    int64_t location = 0;
    if (IsPlaying() && m_transport->GetCurrentNativeSampleLocation(location) == Aax::kSuccess)
        return location;
    double tempo = GetTempo();
    if (tempo == 0.0)
        tempo = 1.0;
    return static_cast<int64_t>(GetPPQPosition() * 60.0 * m_sampleRate / tempo + 0.5);
}

double CAAXTransportInfo::GetTimeInSeconds() const
{
    return m_sampleRate != 0.0 ? static_cast<double>(GetSamplePosition()) / m_sampleRate : 0.0;
}

double CAAXTransportInfo::GetPPQPosition() const
{
    int64_t ticks = 0;
    if (m_transport == nullptr || m_transport->GetCurrentTickPosition(ticks) != Aax::kSuccess)
        return 0.0;
    return static_cast<double>(ticks) / m_ticksPerBeat;
}

double CAAXTransportInfo::GetBarStartPPQPosition() const
{
    if (m_transport == nullptr)
        return 0.0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_bar.fetched)
            return m_bar.valid ? m_bar.start : 0.0;
    }
    // Asked outside the lock: the sample position asks the transport itself.
    const int64_t sample = GetSamplePosition();
    int64_t ticks = 0;
    int32_t bars = 0;
    int32_t beats = 0;
    int64_t displayTicks = 0;
    CBar bar;
    bar.fetched = true;
    bar.valid = m_transport->GetCurrentTickPosition(ticks) == Aax::kSuccess &&
                m_transport->GetBarBeatPosition(bars, beats, displayTicks, sample) == Aax::kSuccess;
    if (bar.valid) {
        const double beatTicks = std::round(static_cast<double>(beats - 1) * m_ticksPerBeat);
        bar.start = (static_cast<double>(ticks) - beatTicks - static_cast<double>(displayTicks)) / m_ticksPerBeat;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bar = bar;
    return bar.valid ? bar.start : 0.0;
}

double CAAXTransportInfo::GetCycleStartPPQPosition() const
{
    const CLoop& loop = Loop();
    return loop.valid ? static_cast<double>(loop.start) / m_ticksPerBeat : 0.0;
}

double CAAXTransportInfo::GetCycleEndPPQPosition() const
{
    const CLoop& loop = Loop();
    return loop.valid ? static_cast<double>(loop.end) / m_ticksPerBeat : 0.0;
}

int32_t CAAXTransportInfo::GetSMPTEFrameRate() const
{
    const CTimeCode& code = TimeCode();
    return code.valid ? code.rate : 0;
}

double CAAXTransportInfo::GetSMPTEOffset() const
{
    const CTimeCode& code = TimeCode();
    return code.valid ? static_cast<double>(code.offset) : 0.0;
}

const CAAXTransportInfo::CLoop& CAAXTransportInfo::Loop() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_loop.fetched) {
        m_loop.fetched = true;
        m_loop.valid = m_transport != nullptr &&
                       m_transport->GetCurrentLoopPosition(m_loop.looping, m_loop.start, m_loop.end) == Aax::kSuccess;
    }
    return m_loop;
}

const CAAXTransportInfo::CTimeCode& CAAXTransportInfo::TimeCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_timeCode.fetched) {
        m_timeCode.fetched = true;
        m_timeCode.valid = m_transport != nullptr &&
                           m_transport->GetTimeCodeInfo(m_timeCode.rate, m_timeCode.offset) == Aax::kSuccess &&
                           m_timeCode.rate >= 0 && m_timeCode.rate <= kLastFrameRate;
    }
    return m_timeCode;
}

} // namespace VeskExt::AAXPlugin
