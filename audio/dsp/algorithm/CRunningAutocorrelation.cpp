#include "audio/dsp/algorithm/CRunningAutocorrelation.h"

#include "audio/dsp/filters/DenormalGuard.h"

namespace Vesk::Audio::DSP {

using Filters::FlushTinyDouble;

void CRunningAutocorrelation::Setup(int32_t length)
{
    if (length < 0)
        length = 0;
    (void)m_history.SetSize(length + 1);
    m_history.Clear();
    m_acf.assign(static_cast<std::size_t>(length), 0.0);
    m_norm.assign(static_cast<std::size_t>(length), 0.0);
}

void CRunningAutocorrelation::Update(double x, const double* coefficients, int32_t first, int32_t end) noexcept
{
    const int32_t length = GetLength();
    if (length == 0)
        return;
    if (end > length)
        end = length;
    m_history.Write(x);
    const double energy = x * x;
    m_acf[0] = FlushTinyDouble((m_acf[0] - energy) * coefficients[0] + energy);
    for (int32_t j = first; j < end; ++j) {
        const double p = x * m_history.Read(j);
        m_acf[static_cast<std::size_t>(j)] = FlushTinyDouble((m_acf[static_cast<std::size_t>(j)] - p) * coefficients[j] + p);
    }
}

int32_t CRunningAutocorrelation::SkipZeroLagLobe(int32_t first, int32_t end) noexcept
{
    int32_t lag = first;
    while (lag < end && m_acf[static_cast<std::size_t>(lag)] > 0.0)
        m_norm[static_cast<std::size_t>(lag++)] = 0.0;
    while (lag < end && m_acf[static_cast<std::size_t>(lag)] <= 0.0)
        m_norm[static_cast<std::size_t>(lag++)] = 0.0;
    return lag;
}

int32_t CRunningAutocorrelation::PickPeak(int32_t start, int32_t end, double threshold) const noexcept
{
    int32_t best = 0;
    double bestValue = 0.0;
    bool above = false;
    for (int32_t lag = start; lag < end; ++lag) {
        const double value = m_norm[static_cast<std::size_t>(lag)];
        if (above && !(value > threshold))
            break;
        if (value > threshold)
            above = true;
        if (value > bestValue) {
            bestValue = value;
            best = lag;
        }
    }
    return best;
}

double CRunningAutocorrelation::Refine(int32_t best, int32_t end) const noexcept
{
    const int32_t length = GetLength();
    // At the last entry there is no right neighbour: the peak's own lag is the answer.
    if (best + 1 >= length)
        return static_cast<double>(best);
    const double left = m_norm[static_cast<std::size_t>(best - 1)];
    const double centre = m_norm[static_cast<std::size_t>(best)];
    // Entries from the end lag on belong to no search of this span.
    const double right = best + 1 < end ? m_norm[static_cast<std::size_t>(best + 1)] : 0.0;
    const double m = 2.0 * centre - left - right;
    if (m == 0.0)
        return 0.0;
    return static_cast<double>(best) + (right - left) / (2.0 * m);
}

double CRunningAutocorrelation::FindPeriod(int32_t first, int32_t end, double threshold) noexcept
{
    const int32_t length = GetLength();
    if (length == 0 || m_acf[0] == 0.0)
        return 0.0;
    if (end > length)
        end = length;
    if (first < 1)
        first = 1;
    const int32_t start = SkipZeroLagLobe(first, end);
    if (start >= end)
        return 0.0;
    const double energy = m_acf[0];
    for (int32_t lag = start; lag < end; ++lag) {
        const double value = m_acf[static_cast<std::size_t>(lag)];
        m_norm[static_cast<std::size_t>(lag)] = value > 0.0 ? value / energy : 0.0;
    }
    const int32_t best = PickPeak(start, end, threshold);
    if (best == 0)
        return 0.0;
    return Refine(best, end);
}

double CRunningAutocorrelation::ClarityAt(double period) const noexcept
{
    const int32_t length = GetLength();
    if (!(period >= 0.0) || period >= static_cast<double>(length))
        return 0.0;
    const auto i = static_cast<int32_t>(period);
    const double here = m_norm[static_cast<std::size_t>(i)];
    if (i >= length - 1)
        return here;
    return here + (m_norm[static_cast<std::size_t>(i) + 1] - here) * (period - static_cast<double>(i));
}

} // namespace Vesk::Audio::DSP
