#include "audio/dsp/algorithm/PitchShiftTapsProc.h"

#include <cmath>
#include <numbers>

namespace Vesk::Audio::DSP::Algorithm {

namespace {

// Beyond this many semitones either way a shift is held (no effect goes past two octaves); a
// value that is not a number shifts nothing. Keeps the taps' delays finite whatever reaches them.
constexpr double kMaxSemitones = 48.0;

// A window over [0, 1] sampled at 129 points (x = i / 128); the guard entry repeats f(1).
template <class F>
void FillWindow(PitchShiftWindow& window, F shape)
{
    window.SetCount(PitchShiftTapsProc::kWindowPoints);
    window.SetMin(0.0);
    window.SetMax(1.0);
    double* values = window.GetValues();
    const int last = PitchShiftTapsProc::kWindowPoints - 1;
    for (int i = 0; i <= last; ++i)
        values[i] = shape(static_cast<double>(i) / last);
    values[last + 1] = shape(1.0);
}

double Hann(double x)
{
    return 0.5 + 0.5 * std::cos(2.0 * std::numbers::pi * x - std::numbers::pi);
}

// The delayed input at a fractional delay d (>= 0) behind write position pos.
inline double ReadInterpolated(const Core::TCircularBuffer<double>& line, int32_t pos, double d, int32_t& n, double& w)
{
    n = static_cast<int32_t>(d) + 1;
    w = static_cast<double>(n) - d;
    const double* data = line.GetData();
    const int32_t mask = line.GetMask();
    return data[(pos - n + 1) & mask] * w + data[(pos - n) & mask] * (1.0 - w);
}

// One window length added below 0, one taken off at or above L. A step larger than L (which
// the effects' ranges never make) is reduced the whole way, and without a window the tap rests
// at 0, so the delay can never leave the line.
inline double Wrap(double u, double length)
{
    if (u < 0.0)
        u += length;
    else if (u >= length)
        u -= length;
    else
        return u;
    if (u >= 0.0 && u < length)
        return u;
    return length > 0.0 ? u - std::floor(u / length) * length : 0.0;
}

} // namespace

void PitchShiftChannelState::Reset()
{
    delayLine.Clear();
    cursor1.position = delayLine.GetWritePosition();
    cursor2.position = delayLine.GetWritePosition();
    phase = 0.0;
}

void PitchShiftTapsProc::FillHann(PitchShiftWindow& window)
{
    FillWindow(window, [](double x) { return x == 0.0 ? 0.0 : Hann(x); });
}

PitchShiftTapsProc::PitchShiftTapsProc()
{
    FillHann(mainWindow);
    FillHann(extraWindow);
}

double PitchShiftTapsProc::IncrementForSemitones(double semitones)
{
    if (!(std::fabs(semitones) <= kMaxSemitones))
        semitones = semitones > 0.0 ? kMaxSemitones : (semitones < 0.0 ? -kMaxSemitones : 0.0);
    return 1.0 - std::exp2(semitones * (1.0 / 12.0));
}

bool PitchShiftTapsProc::SetMode(int mode)
{
    int taps = 1;
    if (mode == 2) {
        FillHann(mainWindow);
        FillHann(extraWindow);
        taps = 2;
    } else if (mode != 0) {
        const auto triangle = [](double x) { return x < 0.5 ? 2.0 * x : 2.0 - 2.0 * x; };
        FillWindow(mainWindow, triangle);
        FillWindow(extraWindow, triangle);
    } else {
        FillWindow(mainWindow, [](double x) {
            const double u = 2.0 * x - 1.0;
            return x < 0.5 ? (2.0 * x) * (2.0 * x) : 1.0 - u * u;
        });
        FillWindow(extraWindow, [](double x) {
            const double u = 2.0 * x - 1.0;
            return 1.0 - u * u;
        });
    }
    const int former = extraTaps;
    windowLength *= static_cast<double>(taps + 1) / static_cast<double>(former + 1);
    extraTaps = taps;
    return taps != former;
}

void PitchShiftTapsProc::ProcessSample(PitchShiftChannelState& state, double& sample) noexcept
{
    const double length = windowLength;
    state.phase = Wrap(state.phase + increment, length);
    const double phase = state.phase;

    Core::TCircularBuffer<double>& line = state.delayLine;
    line.Write(sample);
    const int32_t pos = line.GetWritePosition();
    const double value = ReadInterpolated(line, pos, phase, mainDelay, mainWeight);
    double out = value * mainWindow.Lookup(phase / length);

    const int32_t mask = line.GetMask();
    PitchShiftReadCursor* cursors[2] = {&state.cursor1, &state.cursor2};
    const int taps = extraTaps < 2 ? extraTaps : 2;
    for (int k = 1; k <= taps; ++k) {
        const double u = Wrap(phase + k * length / (taps + 1), length);
        PitchShiftReadCursor& cursor = *cursors[k - 1];
        cursor.position = (cursor.position + 1) & mask;
        const double tap = ReadInterpolated(line, cursor.position, u, extraDelay[k - 1], extraWeight[k - 1]);
        out += tap * extraWindow.Lookup(u / length);
    }
    sample = out;
}

} // namespace Vesk::Audio::DSP::Algorithm
