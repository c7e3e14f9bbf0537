#pragma once

#include <cstdint>

#include "audio/dsp/filters/CLFO.h"

namespace Vesk::Audio::DSP::Filters {

// What the LFO effects (chorus, flanger, phaser, tremolo, sweep filter) share: their 4096-entry
// wave tables, and how they place and read them (their common parameter rows are in EffectParamRows.h).
namespace ModulationLFO {

// The length of every wave table.
inline constexpr int32_t kTableLength = 4096;

// How a channel's spread share h = spread / n is formed: in double precision, or rounded to
// single precision (the phaser also rounds i x h).
enum class ESpreadPrecision { kDouble, kSingle, kSingleProduct };

// The table value at table position p, interpolated in single precision between the entries
// around p (n = p truncated toward zero; the entries wrap with the mask). Audio thread: no
// allocation, no lock.
inline float Interpolate(const Algorithm::CLFO& lfo, double p) noexcept
{
    const auto n = static_cast<int64_t>(p);
    const float* table = lfo.GetTable();
    const int64_t mask = lfo.GetMask();
    const float a = table[n & mask];
    const float b = table[(n + 1) & mask];
    return a + (b - a) * static_cast<float>(p - static_cast<double>(n));
}

// Reads the LFO at its position plus its offset plus syncShift samples, then advances it by one
// sample (wrapped only at the block end). syncShift is the tempo sync's glided offset times the
// "Sync" value. Audio thread: no allocation, no lock.
inline float Read(Algorithm::CLFO& lfo, double syncShift) noexcept
{
    const double increment = lfo.GetIncrement();
    const double position = lfo.GetPhase();
    lfo.SetPhase(position + increment);
    return Interpolate(lfo, position + lfo.GetPhaseOffset() + syncShift * increment);
}

// Audio thread: no allocation, no lock. Sets the increment of channel i of n for frequency (Hz)
// and its offset (φ + i h - h/2) x table length, with h = spread / n and φ = phase (in cycles):
// the channels sit symmetrically around the common phase. A value that is not finite (a broken
// parameter) leaves the LFO standing at no offset instead of poisoning its position.
void Place(Algorithm::CLFO& lfo, int32_t i, int32_t n, double frequency, double sampleRate, double spread, double phase,
           ESpreadPrecision precision) noexcept;

// Audio thread: no allocation, no lock. The published "LFO" value in percent for the lead
// channel's LFO: its position in samples plus the applied sync offset, moved by phase (cycles)
// of a cycle, read from the table (the channel's spread share left out) as 50 + sign x 50 x v.
[[nodiscard]] double OutputPercent(const Algorithm::CLFO& lfo, double sync, double smoothedOffset, double phase,
                                   double sign) noexcept;

// A fresh channel LFO: a 4096-entry table holding one sine cycle from -1 to 1, at position 0.
[[nodiscard]] Algorithm::CLFO MakeSineLFO();

} // namespace ModulationLFO

} // namespace Vesk::Audio::DSP::Filters
