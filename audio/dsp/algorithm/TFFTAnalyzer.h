/*
 * Splits spectrum measurement into a sample side and a display side that meet in one power array.
 * AddSample windows each sample into the staggered frames, and a frame that fills goes through the
 * shared FFT and FoldSpectrum into m_power. UpdateCurves later reads that array and rewrites the
 * three tables, doing work only when the dirty flag says that the spectrum or a setting has
 * changed. Configure has to come first, since until then there are no frames and no curve points.
 * Samples counted between two rebuilds tell the peak curve how far to fall.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "audio/dsp/algorithm/TFFT.h"
#include "framework/math/FunctionsLibrary.h"
#include "framework/math/TLUTFunction.h"

namespace Vesk::Audio::DSP::Algorithm {

// Turns one channel of samples into a smoothed power spectrum and three curves over frequency
// (instant, peak hold, running average), each a lookup-table function a display can draw.
//
// K overlapping Hann-windowed frames of N samples run staggered by N/K; whenever a frame fills,
// it is transformed and its power folded into the spectrum with separate attack and release
// smoothing. UpdateCurves turns the spectrum into levels in dB (floor below the thresholds).
// The window's mean gain of 0.5 is not compensated: a full-scale sine on a bin reads about
// -6 dB. One thread at a time; AddSample allocates nothing.
template <class S, class T, class Table>
class TFFTAnalyzer {
public:
    using Curve = Math::TLUTFunction<Table>;

    // One overlapping frame: N values and the next write position (negative while the frame
    // waits for its start).
    struct CFFTLocalData {
        std::vector<T> buffer;
        int position = 0;
    };

    TFFTAnalyzer()
    {
        for (Curve* curve : {&m_instant, &m_peak, &m_average}) {
            curve->GetTable().SetCount(3);
            std::fill_n(curve->GetTable().GetValues(), 3, typename Table::ValueType(0));
            curve->GetTable().WriteGuards();
        }
    }
    TFFTAnalyzer(const TFFTAnalyzer& other) = default;
    TFFTAnalyzer& operator=(const TFFTAnalyzer&) = delete;

    // frameLength N (a power of two), overlap K, attack and release in samples.
    void Configure(int frameLength, int overlap, double sampleRate, double attack, double release, double highestFrequency)
    {
        const int n = frameLength < 0 ? 0 : frameLength;
        const int k = overlap < 1 ? 1 : overlap;
        const bool lengthChanged = n != m_frameLength;
        // A new overlap alone restarts the frames but keeps the smoothed powers; only a new length
        // clears them further down, because bin k then stands for another frequency.
        if (lengthChanged || k != static_cast<int>(m_frames.size())) {
            m_curvesDirty = true;
            Resize(m_frames, static_cast<size_t>(k));
            for (int f = 0; f < k; ++f) {
                Resize(m_frames[f].buffer, static_cast<size_t>(n));
                // Frame f starts f * n / k samples late: with n = 1024 and k = 4 the positions are
                // 0, -256, -512 and -768, so one frame fills every 256 samples once all are
                // running. The product is taken in 64 bits so that it cannot overflow before the
                // division.
                m_frames[f].position = -static_cast<int>(static_cast<int64_t>(f) * n / k);
            }
            m_frameLength = n;
            // Allocates the tables here; their sines and cosines are computed by the first
            // Transform after a size change, which runs inside AddSample.
            m_fft.SetSize(n);
            if (static_cast<int>(m_window.size()) != n) {
                Resize(m_window, static_cast<size_t>(n));
                m_windowSum = 0.0;
                for (int i = 0; i < n; ++i) {
                    // Dividing by n - 1 makes the first and last weights both 0; a single-sample
                    // frame avoids the division by zero.
                    const double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
                    m_window[i] = static_cast<T>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * x));
                    // Adds 1 per sample, not the window's weight, so the sum equals n.
                    // FoldSpectrum's scale relies on this.
                    m_windowSum += 1.0;
                }
            }
        }

        // Rounds to the nearest bin and adds one for bin 0: 1024 samples at 48000 Hz with a top of
        // 20000 Hz give 426.67, so bin 427 and 428 points.
        const int points = sampleRate > 0.0 ? static_cast<int>(n * highestFrequency / sampleRate + 0.5) + 1 : 1;
        if (points != m_points) {
            m_curvesDirty = true;
            m_points = points;
            const double top = n > 1 ? points * sampleRate / (n - 1) : 0.0;
            for (Curve* curve : {&m_instant, &m_peak, &m_average}) {
                Table& table = curve->GetTable();
                table.SetCount(points);
                table.SetMax(static_cast<typename Table::ValueType>(top));
                std::fill_n(table.GetValues(), points, static_cast<typename Table::ValueType>(m_floor));
                table.WriteGuards();
            }
            Resize(m_power, static_cast<size_t>(points));
            std::fill(m_power.begin(), m_power.end(), S(0));
            m_updateCount = 0;
        }

        m_releaseTime = release;
        const double perFrame = -std::log(10.0) * n / k;
        // The weight of the old power at each fold, 10^(-2 * hop / time) with hop = n / k. With a
        // hop of 256 and a release of 2560 samples it is 10^-0.2, about 0.63, so ten folds leave
        // 1/100 of the difference. A time of 0 gives weight 0, and the new power is taken at once.
        m_release = static_cast<S>(release != 0.0 ? std::exp(perFrame / (release * 0.5)) : 0.0);
        m_attack = static_cast<S>(attack != 0.0 ? std::exp(perFrame / (attack * 0.5)) : 0.0);

        if (lengthChanged) {
            std::fill(m_power.begin(), m_power.end(), S(0));
            StaggerFrames();
            m_samplesSinceUpdate = 0;
            m_updateCount = 0;
            // Drops peaks held for the old length by restarting the hold from the instant curve.
            // The average needs no such step, as an update count of 0 makes the next update
            // overwrite it.
            CopyValues(m_instant, m_peak);
        }
    }

    void AddSample(S x)
    {
        ++m_samplesSinceUpdate;
        const int n = m_frameLength;
        for (CFFTLocalData& frame : m_frames) {
            // A negative position only counts up; the frame starts storing at 0.
            if (frame.position >= 0)
                frame.buffer[frame.position] = m_window[frame.position] * static_cast<T>(x);
            if (++frame.position >= n) {
                m_curvesDirty = true;
                frame.position = 0;
                // The transform overwrites the samples with the spectrum. That costs nothing
                // later, because the next n samples replace every entry before this frame is
                // transformed again.
                m_fft.Transform(frame.buffer.data());
                FoldSpectrum(frame.buffer.data());
            }
        }
    }

    // Rebuilds the curves when new spectrum data arrived; true when it did.
    bool UpdateCurves()
    {
        // Returning here leaves m_samplesSinceUpdate running, so the next rebuild lets the peaks
        // fall for the whole time that passed.
        if (!m_curvesDirty)
            return false;
        m_curvesDirty = false;
        using Math::FunctionsLibrary;
        const double floorPower = FunctionsLibrary::FromdB(2.0 * m_floor);
        double threshold = floorPower;
        if (m_absoluteOn)
            threshold = std::max(threshold, m_absoluteThreshold);
        if (m_relativeOn) {
            // Starting at the floor keeps the relative threshold from going below it when the
            // spectrum is silent.
            double peak = floorPower;
            for (S p : m_power)
                peak = std::max(peak, static_cast<double>(p));
            // FromdB((TodB(peak) - 2 floor) r + 2 floor), written as peak^r floor^(1 - r) so
            // that r = 1 gives the peak itself and only the loudest point passes.
            const double r = m_relativeThreshold;
            // Interpolates evenly in dB: a floor of -120 dB is a power of 1e-12, so a peak power
            // of 1 with r = 0.5 gives 1e-6, which is -60 dB.
            threshold = std::max(threshold, std::pow(peak, r) * std::pow(floorPower, 1.0 - r));
        }
        using V = typename Table::ValueType;
        V* instant = m_instant.GetTable().GetValues();
        V* peakHold = m_peak.GetTable().GetValues();
        V* average = m_average.GetTable().GetValues();
        const int points = std::min<int>(m_points, static_cast<int>(m_power.size()));
        const double fall = m_peakDecay * m_samplesSinceUpdate;
        const double count = m_updateCount;
        for (int k = 0; k < points; ++k) {
            const double power = m_power[k];
            // The factor 0.5 is there because TodB receives a power, the square of an amplitude;
            // it mirrors the doubled dB values passed to FromdB.
            const double level = power >= threshold ? 0.5 * FunctionsLibrary::TodB(power) : m_floor;
            instant[k] = static_cast<V>(level);
            // A held value falls by decay times elapsed samples, but not below the current level:
            // 0.001 dB per sample over 2000 samples lowers it by 2 dB.
            peakHold[k] = static_cast<V>(std::max(level, static_cast<double>(peakHold[k]) - fall));
            // Averages levels in dB, not powers. After three updates at -60, a level of -20 gives
            // (-180 - 20) / 4 = -50.
            average[k] = static_cast<V>((static_cast<double>(average[k]) * count + level) / (count + 1.0));
        }
        // Values are written straight into the table's storage, so WriteGuards has to follow each
        // such batch, as it does throughout this class.
        m_instant.GetTable().WriteGuards();
        m_peak.GetTable().WriteGuards();
        m_average.GetTable().WriteGuards();
        m_samplesSinceUpdate = 0;
        ++m_updateCount;
        return true;
    }

    void Reset()
    {
        // The curve tables keep their values until the next UpdateCurves, which puts the instant
        // curve at the floor and restarts the average, while the held peaks go on falling from
        // where they were.
        std::fill(m_power.begin(), m_power.end(), S(0));
        StaggerFrames();
        m_samplesSinceUpdate = 0;
        m_updateCount = 0;
        m_curvesDirty = true;
    }

    // n samples of silence pass without transforms.
    void SkipSamples(int64_t n)
    {
        if (n <= 0)
            return;
        // Skipped time counts towards the peak fall; the counter stops at the largest int instead
        // of wrapping.
        m_samplesSinceUpdate = static_cast<int>(std::min<int64_t>(m_samplesSinceUpdate + n, INT32_MAX));
        const int size = m_frameLength;
        for (CFFTLocalData& frame : m_frames) {
            int64_t left = n;
            // Silence first uses up the frame's remaining wait, and only the rest reaches its
            // buffer.
            if (frame.position < 0) {
                const int64_t wait = std::min<int64_t>(left, -static_cast<int64_t>(frame.position));
                frame.position += static_cast<int>(wait);
                left -= wait;
            }
            if (left <= 0 || size <= 0)
                continue;
            const int start = frame.position;
            if (left >= size) {
                std::fill(frame.buffer.begin(), frame.buffer.end(), T(0));
            } else {
                const int end = static_cast<int>(std::min<int64_t>(size, start + left));
                std::fill(frame.buffer.begin() + start, frame.buffer.begin() + end, T(0));
                // The part that runs past the end continues at the front: with size 1024, start
                // 1000 and 100 samples left, entries 1000 to 1023 and 0 to 75 are cleared and the
                // position becomes 76. The modulo keeps the spacing between running frames.
                const int wrapped = static_cast<int>(start + left - size);
                if (wrapped > 0)
                    std::fill(frame.buffer.begin(), frame.buffer.begin() + wrapped, T(0));
            }
            frame.position = static_cast<int>((start + left) % size);
        }
    }

    void SetShrink(bool shrink) { m_shrink = shrink; }
    // Marks the curves dirty when the floor changes.
    void SetFloor(double floor)
    {
        if (floor != m_floor)
            m_curvesDirty = true;
        m_floor = floor;
    }
    // A fraction of the frame length, only stored here; StaggerFrames applies it at the next Reset
    // or change of frame length.
    void SetFramePhase(double phase) { m_framePhase = phase; }
    // In dB; kept as a power ratio.
    void SetAbsoluteThreshold(double dB, bool on)
    {
        const double value = Math::FunctionsLibrary::FromdB(2.0 * dB);
        if (value != m_absoluteThreshold || (on && !m_absoluteOn))
            m_curvesDirty = true;
        m_absoluteThreshold = value;
        m_absoluteOn = on;
    }
    // A fraction from 0 to 1 of the range from the floor to the loudest point.
    void SetRelativeThreshold(double fraction, bool on)
    {
        if (fraction != m_relativeThreshold || (on && !m_relativeOn))
            m_curvesDirty = true;
        m_relativeThreshold = fraction;
        m_relativeOn = on;
    }
    // dB per sample.
    void SetPeakDecay(double decay) { m_peakDecay = decay; }

    const Curve& GetInstantCurve() const { return m_instant; }
    const Curve& GetPeakCurve() const { return m_peak; }
    const Curve& GetAverageCurve() const { return m_average; }
    const std::vector<S>& GetPowerSpectrum() const { return m_power; }
    const std::vector<CFFTLocalData>& GetFrames() const { return m_frames; }
    int GetFrameLength() const { return m_frameLength; }
    int GetOverlap() const { return static_cast<int>(m_frames.size()); }
    int GetPointsCount() const { return m_points; }
    double GetFloor() const { return m_floor; }
    double GetReleaseTime() const { return m_releaseTime; }
    double GetFramePhase() const { return m_framePhase; }
    S GetAttackCoefficient() const { return m_attack; }
    S GetReleaseCoefficient() const { return m_release; }
    double GetWindowSum() const { return m_windowSum; }
    int GetUpdateCount() const { return m_updateCount; }

private:
    template <class V>
    void Resize(std::vector<V>& v, size_t n)
    {
        // With shrinking off the capacity stays, so growing back to an earlier size needs no new
        // allocation.
        v.resize(n);
        if (m_shrink && v.capacity() > n)
            v.shrink_to_fit();
    }

    void StaggerFrames()
    {
        const int n = m_frameLength;
        const int k = static_cast<int>(m_frames.size());
        const int phase = static_cast<int>(n * m_framePhase);
        // The phase delays all frames equally: n = 1024, k = 4 and a phase of 0.25 give -256,
        // -512, -768 and -1024. Buffers need no clearing, since a frame starting at or before 0 is
        // filled completely before its transform.
        for (int f = 0; f < k; ++f)
            m_frames[f].position = -(phase + static_cast<int>(static_cast<int64_t>(f) * n / k));
    }

    static void CopyValues(const Curve& from, Curve& to)
    {
        const Table& source = from.GetTable();
        Table& target = to.GetTable();
        const int count = std::min(source.GetCount(), target.GetCount());
        std::copy_n(source.GetValues(), count, target.GetValues());
        target.WriteGuards();
    }

    void FoldSpectrum(const T* a)
    {
        const int n = m_frameLength;
        // A top frequency above half the sample rate asks for more points than the transform has
        // bins; the powers beyond n / 2 stay at 0.
        const int bins = std::min(m_points, n / 2 + 1);
        const double scale = 4.0 / (m_windowSum * m_windowSum);
        for (int k = 0; k < bins && k < static_cast<int>(m_power.size()); ++k) {
            S square;
            // The packed layout keeps bin 0 and bin n / 2 as single real values in elements 0 and
            // 1; the other bins are cosine and sine pairs.
            if (k == 0)
                square = static_cast<S>(a[0] * a[0]);
            else if (k == n / 2)
                square = static_cast<S>(a[1] * a[1]);
            else
                square = static_cast<S>(a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1]);
            const S power = static_cast<S>(square * scale);
            const S old = m_power[k];
            // Release applies when the power drops, attack when it rises or stays equal.
            const S c = old > power ? m_release : m_attack;
            S value = (old - power) * c + power;
            if constexpr (std::is_same_v<S, float>) {
                // A release decays geometrically and would linger in denormal numbers, which are
                // slow on many processors, so a float with no exponent bits set becomes 0.
                if ((std::bit_cast<uint32_t>(value) & 0x7F800000u) == 0)
                    value = 0.0f;
            }
            m_power[k] = value;
        }
    }

    bool m_shrink = true;
    double m_framePhase = 0.0;
    std::vector<S> m_power;
    Curve m_instant;
    Curve m_peak;
    Curve m_average;
    // Updates already in the average, and so the weight of its old value; 0 makes the next update
    // start it afresh.
    int m_updateCount = 0;
    S m_attack = 0;
    S m_release = 0;
    double m_releaseTime = 0.0;
    int m_frameLength = 0;
    double m_floor = -120.0;
    double m_absoluteThreshold = Math::FunctionsLibrary::FromdB(-120.0);
    double m_relativeThreshold = 0.0;
    double m_peakDecay = 0.0;
    bool m_absoluteOn = false;
    bool m_relativeOn = false;
    // Starts true, so the first UpdateCurves runs even before a frame has filled.
    bool m_curvesDirty = true;
    int m_samplesSinceUpdate = 0;
    int m_points = 0;
    std::vector<CFFTLocalData> m_frames;
    // One transform serves all frames: it works in place on the buffer it is given and keeps only
    // tables that depend on the size.
    TFFT<T> m_fft;
    std::vector<T> m_window;
    double m_windowSum = 0.0;
};

} // namespace Vesk::Audio::DSP::Algorithm
