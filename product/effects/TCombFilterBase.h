#pragma once

#include <array>
#include <cmath>
#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CParamRow.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/SampleFrameDriver.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/filters/FrameLoop.h"
#include "audio/dsp/filters/TFunctionPointers.h"
#include "framework/core/core/CDirty.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/math/CFunctionsComposition.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TFunction.h"
#include "product/effects/DelayEffectParams.h"

namespace Vesk::Audio::DSP::Filters {

// The two output curves of the comb filters, built once: "Frequency Response (Gain)" (linear,
// 0 to 2) and "Frequency Response (Gain dB)" (-40 to 40 dB), both over 20 Hz to 22 kHz.
const CBaseCoreDSPFilter::CurveInfos& CombResponseCurveInfos();
// The rows of both combs: "Freq" (20 Hz to 22 kHz, default 20, logarithmic) and the amount, a
// percentage from -100 to 100.
[[nodiscard]] constexpr std::array<CParamRow, 2> CombParamRows(const char* amountName)
{
    return {FrequencyRow("Freq", "Hz", 20.0, 22000.0, 20.0), NumberRow(amountName, "%", -100.0, 100.0, 0.0, "%+.0f")};
}

// What the feed-forward and the feedback comb share: one line of type Line per processed
// channel whose delay is one period of "Freq" (parameter 0), a second parameter in percent (the
// mix or the feedback, Derived::ApplyAmount), a glide toward a new period, the block routine with
// its ramps (the normalised frequency and the amount step by addition) and the two response
// curves of Response. The rings hold 50 ms, the period of 20 Hz; a period the rings cannot keep
// is held at the longest they can. Derived supplies
//   void ApplyAmount(double amount) noexcept;   (the percentage / 100 into the line)
//   bool UpdateOutputData() override;           (copies the line's settings into the response)
// No locks: the DSP core calls it one operation at a time.
template <class Derived, class Line, class Response>
class TCombFilterBase : public CBaseCoreDSPFilter {
public:
    explicit TCombFilterBase(int32_t channels)
        : m_processInfo(CProcessInfo::CreateForChannels(channels)), m_line(channels), m_work(channels, channels, 0)
    {
        AssignCurveInfos(m_outputCurves, CombResponseCurveInfos());
        LinkCurves();
    }
    TCombFilterBase(const TCombFilterBase& other)
        : CBaseCoreDSPFilter(other), m_processInfo(other.m_processInfo), m_line(other.m_line), m_work(other.m_work),
          m_glide(other.m_glide), m_currentDelay(other.m_currentDelay), m_targetDelay(other.m_targetDelay),
          m_longestDelay(other.m_longestDelay), m_ready(other.m_ready), m_response(other.m_response)
    {
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i)
                m_sets[k][i] = other.m_sets[k][i];
        for (int i = 0; i < 2; ++i)
            if (other.m_curveFlags.GetAt(i).IsDirty())
                m_curveFlags.GetAt(i).SetDirty();
        LinkCurves();
    }

    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // The current delay in whole samples.
    int32_t GetTailSize() const override { return static_cast<int32_t>(m_currentDelay); }
    const FilterValues::Curves& GetOutputCurvesValues() const override { return m_curveValues; }
    FilterValues::DirtyFlags& GetOutputCurvesDirtyFlags() override { return m_curveFlags; }

    void OnInputParamsChanged(const Containers::IConstValueVector<double>& values) override
    {
        if (m_sampleRate == 0.0)
            return;
        SetStepRecord(0, values);
        Recompute();
    }
    void OnReset() override
    {
        m_line.rings.Clear();
        m_currentDelay = m_targetDelay;
        m_line.SetDelay(m_currentDelay);
    }
    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        SampleFrameDriver(*this, m_work, data, m_inputsCount, m_outputsCount);
    }

    // The block driver's pieces. Audio thread: no allocation, no lock.
    void SetStepRecord(int order, const Containers::IConstValueVector<double>& values) noexcept
    {
        m_sets[order][0] = m_sampleRate > 0.0 ? ValueAt(values, 0) / m_sampleRate : 0.0;
        m_sets[order][1] = ValueAt(values, 1) * 0.01;
    }
    void AdvanceRamp(int orders) noexcept
    {
        for (int k = orders - 1; k >= 0; --k)
            for (int i = 0; i < 2; ++i)
                m_sets[k][i] += m_sets[k + 1][i];
    }
    void Recompute() noexcept
    {
        const double frequency = m_sets[0][0];
        if (frequency > 0.0 && std::isfinite(frequency))
            m_targetDelay = std::fmin(1.0 / frequency, m_longestDelay);
        static_cast<Derived*>(this)->ApplyAmount(m_sets[0][1]);
    }
    void ProcessFrame(double* frame) noexcept
    {
        if (!m_ready)
            return;
        m_currentDelay = FlushTinyDouble(m_currentDelay + (m_targetDelay - m_currentDelay) * m_glide);
        m_line.SetDelay(m_currentDelay);
        m_line.ProcessFrame(frame);
    }

    double GetCurrentDelay() const { return m_currentDelay; }
    double GetTargetDelay() const { return m_targetDelay; }
    const Line& GetLine() const { return m_line; }

protected:
    // Set-up only (not while processing). Work arrays and rings for the channel counts; 50 ms
    // rings; the glide takes glideSeconds to close nine tenths of a gap. readSpan: how far past
    // the whole delay the line reads (the longest delay is the ring size less it).
    void SetUpLine(double newRate, double glideSeconds, int32_t readSpan)
    {
        SizeChannelWork(m_work, m_inputsCount, m_outputsCount);
        const int32_t processed = m_inputsCount < m_outputsCount ? m_inputsCount : m_outputsCount;
        m_line.rings.Resize(processed);
        m_ready = m_line.rings.SizeFor(0.05 * newRate);
        m_longestDelay = m_ready && processed > 0 ? static_cast<double>(m_line.rings[0].GetSize() - readSpan) : 0.0;
        m_glide = newRate > 0.0 ? 1.0 - std::exp(2.3025851249694824 / (-glideSeconds * newRate)) : 0.0;
    }
    void SetCurvesDirty()
    {
        m_curveFlags.GetAt(0).SetDirty();
        m_curveFlags.GetAt(1).SetDirty();
    }

    CProcessInfo m_processInfo;
    Line m_line;
    TChannelWorkArrays<double> m_work;
    double m_sets[3][2] = {};
    double m_glide = 0.0;
    double m_currentDelay = 0.0;
    double m_targetDelay = 0.0;
    double m_longestDelay = 0.0;
    bool m_ready = false;
    Response m_response;

private:
    void LinkCurves()
    {
        m_responseDb.SetAt(0, &m_response);
        m_responseDb.SetAt(1, Math::TFunction<&Math::FunctionsLibrary::TodB>::GetInstance());
        m_curveValues.Set(0, &m_response);
        m_curveValues.Set(1, &m_responseDb);
    }

    Math::CFunctionsComposition m_responseDb{2, 0};
    CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty> m_curveFlags{2};
    TFunctionPointers<2> m_curveValues;
};

} // namespace Vesk::Audio::DSP::Filters
