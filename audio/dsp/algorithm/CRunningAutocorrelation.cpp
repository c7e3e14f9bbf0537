#include "audio/dsp/algorithm/CRunningAutocorrelation.h"

#include <algorithm>
#include <cmath>

#include "audio/dsp/core/DenormalGuard.h"

namespace Vesk::Audio::DSP {

using Filters::FlushTinyDouble;

namespace {

constexpr double kTiny = 0x1p-1021;

} // namespace

void CRunningAutocorrelation::Setup(int32_t length)
{
    if (length < 0)
        length = 0;
    int32_t size = 2;
    while (size < length + 1)
        size *= 2;
    m_history.assign(2 * static_cast<std::size_t>(size), 0.0);
    m_mask = size - 1;
    m_write = 0;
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
    const int32_t size = m_mask + 1;
    m_write = (m_write + 1) & m_mask;
    m_history[static_cast<std::size_t>(m_write)] = x;
    m_history[static_cast<std::size_t>(m_write + size)] = x;
    // past[-j] is the sample j steps back.
    const double* past = m_history.data() + m_write + size;
    double* acf = m_acf.data();
    const double energy = x * x;
    acf[0] = FlushTinyDouble((acf[0] - energy) * coefficients[0] + energy);
    for (int32_t j = first; j < end; ++j) {
        const double p = x * past[-j];
        const double v = (acf[j] - p) * coefficients[j] + p;
        // Magnitudes below 2^-1021 (denormals included) are stored as 0; written as a
        // comparison so the loop vectorizes.
        acf[j] = std::fabs(v) < kTiny ? 0.0 : v;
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
    // norm = acf / acf[0] with acf[0] > 0: compared on acf against the scaled threshold.
    const double* acf = m_acf.data();
    const double limit = threshold * acf[0];
    // The largest value before the first one above the limit, four lags at a time.
    double largest = 0.0;
    int32_t lag = start;
    for (; lag + 4 <= end; lag += 4) {
        const double chunk = std::max(std::max(acf[lag], acf[lag + 1]), std::max(acf[lag + 2], acf[lag + 3]));
        if (chunk > limit)
            break;
        largest = std::max(largest, chunk);
    }
    for (; lag < end && !(acf[lag] > limit); ++lag)
        largest = std::max(largest, acf[lag]);
    if (lag == end) {
        // Nothing above the threshold: the first largest value (0 when none is positive).
        if (!(largest > 0.0))
            return 0;
        for (lag = start; acf[lag] != largest; ++lag) {
        }
        return lag;
    }
    // The first region above the threshold holds every larger value seen so far: its maximum.
    int32_t best = lag;
    for (++lag; lag < end && acf[lag] > limit; ++lag)
        if (acf[lag] > acf[best])
            best = lag;
    return best;
}

void CRunningAutocorrelation::Normalize(int32_t lag, int32_t end) noexcept
{
    if (lag < 0 || lag >= end)
        return;
    const double value = m_acf[static_cast<std::size_t>(lag)];
    m_norm[static_cast<std::size_t>(lag)] = value > 0.0 ? value / m_acf[0] : 0.0;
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
    const int32_t best = PickPeak(start, end, threshold);
    if (best == 0)
        return 0.0;
    // Only the peak and its neighbours are read (by the refinement and the clarity).
    for (int32_t lag = best - 1; lag <= best + 1; ++lag)
        Normalize(lag, end);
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
