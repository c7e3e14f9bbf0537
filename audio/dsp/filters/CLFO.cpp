/*
 * Fills a one-cycle wave table and moves a phase through it, counted in table entries. The fill
 * methods leave the table as it is when it has no storage. Advance wraps the stored phase, the
 * setters store it as given, and the two query methods wrap only a temporary value.
 */
#include "audio/dsp/filters/CLFO.h"

#include <cmath>
#include <numbers>

#include "framework/math/IBaseFunction.h"

namespace Vesk::Audio::DSP::Algorithm {

CLFO::CLFO(int32_t size) : m_table(size) {}

CLFO::~CLFO() = default;

void CLFO::FillSine(float minimum, float maximum)
{
    float* table = m_table.GetData();
    const int32_t n = m_table.GetSize();
    if (table == nullptr || n <= 0)
        return;
    // The span is taken in single precision, as the parameters are, then halved in double.
    const float span = maximum - minimum;
    // Sine plus 1 runs from 0 to 2, so half the span fits it to the range: 0.2 to 1.0 gives 0.4
    // and a first entry of 0.6.
    const double half = static_cast<double>(span) * 0.5;
    const double length = static_cast<double>(n);
    for (int32_t i = 0; i < n; ++i)
        table[i] =
            static_cast<float>((std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / length) + 1.0) * half) + minimum;
}

void CLFO::FillTriangle()
{
    float* table = m_table.GetData();
    const int32_t n = m_table.GetSize();
    if (table == nullptr || n <= 3)
        return;
    // With n = 8, q is 2 and s is 0.5, giving 0, 0.5, 1, 0.5, 0, -0.5, -1, -0.5. Fewer than four
    // entries would make q zero.
    const int32_t q = n / 4;
    const float s = 1.0f / static_cast<float>(q);
    for (int32_t i = 0; i < q; ++i)
        table[i] = static_cast<float>(i) * s;
    for (int32_t j = 0; j < 2 * q; ++j)
        table[q + j] = 1.0f - static_cast<float>(j) * s;
    for (int32_t j = 0; j < q; ++j)
        table[3 * q + j] = static_cast<float>(j) * s - 1.0f;
}

void CLFO::FillFromFunction(const Math::IBaseFunction* function)
{
    float* table = m_table.GetData();
    const int32_t n = m_table.GetSize();
    if (function == nullptr || table == nullptr || n <= 0)
        return;
    const double scale = 1.0 / static_cast<double>(n);
    for (int32_t i = 0; i < n; ++i)
        table[i] = static_cast<float>(function->Evaluate(static_cast<double>(i) * scale));
}

// Without a table the phase is left unwrapped: a remainder by 0 would make it NaN for good.
void CLFO::WrapPhase()
{
    if (m_table.GetSize() > 0)
        m_phase = std::fmod(m_phase, static_cast<double>(m_table.GetSize()));
}

void CLFO::SetPhaseFromSamples(int64_t samples)
{
    // Replaces the phase without wrapping it; the next Advance or WrapPhase does that.
    m_phase = static_cast<double>(samples) * m_increment;
}

void CLFO::SetNormalizedPhase(double x)
{
    m_phase = static_cast<double>(m_table.GetSize()) * x;
}

void CLFO::Advance(int64_t samples)
{
    m_phase = static_cast<double>(samples) * m_increment + m_phase;
    WrapPhase();
}

double CLFO::GetCycleTime(double samplesAhead) const
{
    // The negated comparison also turns away a NaN increment.
    if (!(m_increment > 0.0) || m_table.GetSize() <= 0)
        return 0.0;
    // With 8 entries, increment 0.5 and phase 6, six samples ahead is entry 9, wrapped to 1, hence
    // 2 samples into the cycle.
    return std::fmod(samplesAhead * m_increment + m_phase, static_cast<double>(m_table.GetSize())) / m_increment;
}

double CLFO::GetNormalizedPhase(double samplesAhead) const
{
    const int32_t n = m_table.GetSize();
    if (n <= 0)
        return 0.0;
    return std::fmod(samplesAhead * m_increment + m_phase, static_cast<double>(n)) / static_cast<double>(n);
}

} // namespace Vesk::Audio::DSP::Algorithm
