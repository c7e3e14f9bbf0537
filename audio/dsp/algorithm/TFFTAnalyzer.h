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
        for (Curve* curve : {&m_Instant, &m_Peak, &m_Average}) {
            curve->GetTable().SetCount(3);
            std::fill_n(curve->GetTable().GetValues(), 3, typename Table::ValueType(0));
            curve->GetTable().WriteGuards();
        }
    }
    TFFTAnalyzer(const TFFTAnalyzer& other) = default;
    TFFTAnalyzer& operator=(const TFFTAnalyzer&) = delete;

    // frameLength N (a power of two), overlap K, attack and release in samples.
    void Configure(int frameLength, int overlap, double sampleRate, double attack, double release,
                   double highestFrequency)
    {
        const int n = frameLength < 0 ? 0 : frameLength;
        const int k = overlap < 1 ? 1 : overlap;
        const bool lengthChanged = n != m_FrameLength;
        if (lengthChanged || k != static_cast<int>(m_Frames.size())) {
            m_CurvesDirty = true;
            Resize(m_Frames, static_cast<size_t>(k));
            for (int f = 0; f < k; ++f) {
                Resize(m_Frames[f].buffer, static_cast<size_t>(n));
                m_Frames[f].position = -static_cast<int>(static_cast<int64_t>(f) * n / k);
            }
            m_FrameLength = n;
            m_FFT.SetSize(n);
            if (static_cast<int>(m_Window.size()) != n) {
                Resize(m_Window, static_cast<size_t>(n));
                m_WindowSum = 0.0;
                for (int i = 0; i < n; ++i) {
                    const double x = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
                    m_Window[i] = static_cast<T>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * x));
                    m_WindowSum += 1.0;
                }
            }
        }

        const int points =
            sampleRate > 0.0 ? static_cast<int>(n * highestFrequency / sampleRate + 0.5) + 1 : 1;
        if (points != m_Points) {
            m_CurvesDirty = true;
            m_Points = points;
            const double top = n > 1 ? points * sampleRate / (n - 1) : 0.0;
            for (Curve* curve : {&m_Instant, &m_Peak, &m_Average}) {
                Table& table = curve->GetTable();
                table.SetCount(points);
                table.SetMax(static_cast<typename Table::ValueType>(top));
                std::fill_n(table.GetValues(), points, static_cast<typename Table::ValueType>(m_Floor));
                table.WriteGuards();
            }
            Resize(m_Power, static_cast<size_t>(points));
            std::fill(m_Power.begin(), m_Power.end(), S(0));
            m_UpdateCount = 0;
        }

        m_ReleaseTime = release;
        const double perFrame = -std::log(10.0) * n / k;
        m_Release = static_cast<S>(release != 0.0 ? std::exp(perFrame / (release * 0.5)) : 0.0);
        m_Attack = static_cast<S>(attack != 0.0 ? std::exp(perFrame / (attack * 0.5)) : 0.0);

        if (lengthChanged) {
            std::fill(m_Power.begin(), m_Power.end(), S(0));
            StaggerFrames();
            m_SamplesSinceUpdate = 0;
            m_UpdateCount = 0;
            CopyValues(m_Instant, m_Peak);
        }
    }

    void AddSample(S x)
    {
        ++m_SamplesSinceUpdate;
        const int n = m_FrameLength;
        for (CFFTLocalData& frame : m_Frames) {
            if (frame.position >= 0)
                frame.buffer[frame.position] = m_Window[frame.position] * static_cast<T>(x);
            if (++frame.position >= n) {
                m_CurvesDirty = true;
                frame.position = 0;
                m_FFT.Transform(frame.buffer.data());
                FoldSpectrum(frame.buffer.data());
            }
        }
    }

    // Rebuilds the curves when new spectrum data arrived; true when it did.
    bool UpdateCurves()
    {
        if (!m_CurvesDirty)
            return false;
        m_CurvesDirty = false;
        using Math::FunctionsLibrary;
        const double floorPower = FunctionsLibrary::FromdB(2.0 * m_Floor);
        double threshold = floorPower;
        if (m_AbsoluteOn)
            threshold = std::max(threshold, m_AbsoluteThreshold);
        if (m_RelativeOn) {
            double peak = floorPower;
            for (S p : m_Power)
                peak = std::max(peak, static_cast<double>(p));
            // FromdB((TodB(peak) - 2 floor) r + 2 floor), written as peak^r floor^(1 - r) so
            // that r = 1 gives the peak itself and only the loudest point passes.
            const double r = m_RelativeThreshold;
            threshold = std::max(threshold, std::pow(peak, r) * std::pow(floorPower, 1.0 - r));
        }
        using V = typename Table::ValueType;
        V* instant = m_Instant.GetTable().GetValues();
        V* peakHold = m_Peak.GetTable().GetValues();
        V* average = m_Average.GetTable().GetValues();
        const int points = std::min<int>(m_Points, static_cast<int>(m_Power.size()));
        const double fall = m_PeakDecay * m_SamplesSinceUpdate;
        const double count = m_UpdateCount;
        for (int k = 0; k < points; ++k) {
            const double power = m_Power[k];
            const double level = power >= threshold ? 0.5 * FunctionsLibrary::TodB(power) : m_Floor;
            instant[k] = static_cast<V>(level);
            peakHold[k] = static_cast<V>(std::max(level, static_cast<double>(peakHold[k]) - fall));
            average[k] = static_cast<V>((static_cast<double>(average[k]) * count + level) / (count + 1.0));
        }
        m_Instant.GetTable().WriteGuards();
        m_Peak.GetTable().WriteGuards();
        m_Average.GetTable().WriteGuards();
        m_SamplesSinceUpdate = 0;
        ++m_UpdateCount;
        return true;
    }

    void Reset()
    {
        std::fill(m_Power.begin(), m_Power.end(), S(0));
        StaggerFrames();
        m_SamplesSinceUpdate = 0;
        m_UpdateCount = 0;
        m_CurvesDirty = true;
    }

    // n samples of silence pass without transforms.
    void SkipSamples(int64_t n)
    {
        if (n <= 0)
            return;
        m_SamplesSinceUpdate = static_cast<int>(std::min<int64_t>(m_SamplesSinceUpdate + n, INT32_MAX));
        const int size = m_FrameLength;
        for (CFFTLocalData& frame : m_Frames) {
            int64_t left = n;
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
                const int wrapped = static_cast<int>(start + left - size);
                if (wrapped > 0)
                    std::fill(frame.buffer.begin(), frame.buffer.begin() + wrapped, T(0));
            }
            frame.position = static_cast<int>((start + left) % size);
        }
    }

    void SetShrink(bool shrink) { m_Shrink = shrink; }
    // Marks the curves dirty when the floor changes.
    void SetFloor(double floor)
    {
        if (floor != m_Floor)
            m_CurvesDirty = true;
        m_Floor = floor;
    }
    void SetFramePhase(double phase) { m_FramePhase = phase; }
    // In dB; kept as a power ratio.
    void SetAbsoluteThreshold(double dB, bool on)
    {
        const double value = Math::FunctionsLibrary::FromdB(2.0 * dB);
        if (value != m_AbsoluteThreshold || (on && !m_AbsoluteOn))
            m_CurvesDirty = true;
        m_AbsoluteThreshold = value;
        m_AbsoluteOn = on;
    }
    // A fraction from 0 to 1 of the range from the floor to the loudest point.
    void SetRelativeThreshold(double fraction, bool on)
    {
        if (fraction != m_RelativeThreshold || (on && !m_RelativeOn))
            m_CurvesDirty = true;
        m_RelativeThreshold = fraction;
        m_RelativeOn = on;
    }
    // dB per sample.
    void SetPeakDecay(double decay) { m_PeakDecay = decay; }

    const Curve& GetInstantCurve() const { return m_Instant; }
    const Curve& GetPeakCurve() const { return m_Peak; }
    const Curve& GetAverageCurve() const { return m_Average; }
    const std::vector<S>& GetPowerSpectrum() const { return m_Power; }
    const std::vector<CFFTLocalData>& GetFrames() const { return m_Frames; }
    int GetFrameLength() const { return m_FrameLength; }
    int GetOverlap() const { return static_cast<int>(m_Frames.size()); }
    int GetPointsCount() const { return m_Points; }
    double GetFloor() const { return m_Floor; }
    double GetReleaseTime() const { return m_ReleaseTime; }
    double GetFramePhase() const { return m_FramePhase; }
    S GetAttackCoefficient() const { return m_Attack; }
    S GetReleaseCoefficient() const { return m_Release; }
    double GetWindowSum() const { return m_WindowSum; }
    int GetUpdateCount() const { return m_UpdateCount; }

private:
    template <class V>
    void Resize(std::vector<V>& v, size_t n)
    {
        v.resize(n);
        if (m_Shrink && v.capacity() > n)
            v.shrink_to_fit();
    }

    void StaggerFrames()
    {
        const int n = m_FrameLength;
        const int k = static_cast<int>(m_Frames.size());
        const int phase = static_cast<int>(n * m_FramePhase);
        for (int f = 0; f < k; ++f)
            m_Frames[f].position = -(phase + static_cast<int>(static_cast<int64_t>(f) * n / k));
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
        const int n = m_FrameLength;
        const int bins = std::min(m_Points, n / 2 + 1);
        const double scale = 4.0 / (m_WindowSum * m_WindowSum);
        for (int k = 0; k < bins && k < static_cast<int>(m_Power.size()); ++k) {
            S square;
            if (k == 0)
                square = static_cast<S>(a[0] * a[0]);
            else if (k == n / 2)
                square = static_cast<S>(a[1] * a[1]);
            else
                square = static_cast<S>(a[2 * k] * a[2 * k] + a[2 * k + 1] * a[2 * k + 1]);
            const S power = static_cast<S>(square * scale);
            const S old = m_Power[k];
            const S c = old > power ? m_Release : m_Attack;
            S value = (old - power) * c + power;
            if constexpr (std::is_same_v<S, float>) {
                if ((std::bit_cast<uint32_t>(value) & 0x7F800000u) == 0)
                    value = 0.0f;
            }
            m_Power[k] = value;
        }
    }

    bool m_Shrink = true;
    double m_FramePhase = 0.0;
    std::vector<S> m_Power;
    Curve m_Instant;
    Curve m_Peak;
    Curve m_Average;
    int m_UpdateCount = 0;
    S m_Attack = 0;
    S m_Release = 0;
    double m_ReleaseTime = 0.0;
    int m_FrameLength = 0;
    double m_Floor = -120.0;
    double m_AbsoluteThreshold = Math::FunctionsLibrary::FromdB(-120.0);
    double m_RelativeThreshold = 0.0;
    double m_PeakDecay = 0.0;
    bool m_AbsoluteOn = false;
    bool m_RelativeOn = false;
    bool m_CurvesDirty = true;
    int m_SamplesSinceUpdate = 0;
    int m_Points = 0;
    std::vector<CFFTLocalData> m_Frames;
    TFFT<T> m_FFT;
    std::vector<T> m_Window;
    double m_WindowSum = 0.0;
};

} // namespace Vesk::Audio::DSP::Algorithm
