#pragma once

#include <cstdint>
#include <vector>

namespace Vesk::Audio::DSP {

// A leaky autocorrelation over lags 0 .. L - 1 of a signal pushed one sample at a time, and the
// choice of its period from the normalized values. acf[0] is the running energy. Sized on the
// set-up path, updated on the audio thread; one owner.
class CRunningAutocorrelation {
public:
    // History ring of the smallest power of two >= length + 1 (at least 2), acf and norm of
    // length entries, all 0.
    // Set-up only (not while processing).
    void Setup(int32_t length);

    // Stores x and moves acf[0] and acf[first .. end - 1] toward the new products, each lag j
    // forgetting by coefficients[j] (end limited to L). Tiny results are stored as 0.
    // Audio thread: no allocation, no lock.
    void Update(double x, const double* coefficients, int32_t first, int32_t end) noexcept;

    // The period in samples (fractional), 0 when there is none: past the zero-lag lobe, the
    // maximum of the first region of norm above threshold, or the largest value of the span
    // when none exceeds it, refined by a parabola through its neighbours. norm is written
    // where it is read: 0 over the skipped lobe, the normalized values at the peak and its
    // neighbours.
    // Audio thread: no allocation, no lock.
    [[nodiscard]] double FindPeriod(int32_t first, int32_t end, double threshold) noexcept;

    // norm interpolated linearly at the period (0 beyond the last entry).
    // Audio thread: no allocation, no lock.
    [[nodiscard]] double ClarityAt(double period) const noexcept;

    int32_t GetLength() const { return static_cast<int32_t>(m_acf.size()); }
    const std::vector<double>& GetValues() const { return m_acf; }
    const std::vector<double>& GetNormalized() const { return m_norm; }
    // For tests and analysis: the raw values to search.
    std::vector<double>& GetValues() { return m_acf; }

private:
    // Past the lobe around lag 0: the first lag whose value follows a non-positive one, or end.
    int32_t SkipZeroLagLobe(int32_t first, int32_t end) noexcept;
    // The lag of the peak chosen from start (0 when no value is positive).
    int32_t PickPeak(int32_t start, int32_t end, double threshold) const noexcept;
    // norm[lag] = acf[lag] / acf[0] when positive, else 0 (lags outside [0, end) untouched).
    void Normalize(int32_t lag, int32_t end) noexcept;
    double Refine(int32_t best, int32_t end) const noexcept;

    // The history, each sample stored twice (at i and i + size) so that the last n samples are
    // contiguous behind m_history[m_write + size]; size is a power of two.
    std::vector<double> m_history;
    int32_t m_mask = 0;
    int32_t m_write = 0;
    std::vector<double> m_acf;
    std::vector<double> m_norm;
};

} // namespace Vesk::Audio::DSP
