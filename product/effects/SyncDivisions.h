#pragma once

namespace Vesk::Audio::DSP::Filters {

// The 24 musical divisions that the tempo-synced effects offer, in index order
// from the fastest
// ("1/64T") to the slowest ("4x", four whole notes). "T" is a triplet (two
// thirds of the plain value), "dot" a dotted one (one and a half times).
inline constexpr int kSyncDivisionsCount = 24;
inline constexpr const char* kSyncDivisionLabels = "1/64T;1/64;1/32T;1/64 dot;1/32;1/16T;1/32 dot;1/16;1/8T;1/16 "
                                                   "dot;1/8;1/4T;1/8 dot;1/4;1/2T;1/4 dot;1/2;1/1T;"
                                                   "1/2 Dot;1/1;1/1 Dot;2x;3x;4x";

// LFO cycles per quarter note of each division, with a 25th entry repeating the
// last so that interpolating at index 23 reads a valid neighbour.
inline constexpr double kSyncDivisionRates[kSyncDivisionsCount + 1] = {
    24.0, 16.0, 12.0,      32.0 / 3.0, 8.0,   6.0,       16.0 / 3.0, 4.0,       3.0,   8.0 / 3.0,  2.0,    1.5,    4.0 / 3.0,
    1.0,  0.75, 2.0 / 3.0, 0.5,        0.375, 1.0 / 3.0, 0.25,       1.0 / 6.0, 0.125, 1.0 / 12.0, 0.0625, 0.0625,
};

// The length of each division in quarter notes (the reciprocals), 25th entry
// likewise.
inline constexpr double kSyncDivisionLengths[kSyncDivisionsCount + 1] = {
    1.0 / 24.0, 0.0625,    1.0 / 12.0, 0.09375, 0.125,     1.0 / 6.0, 0.1875, 0.25, 1.0 / 3.0, 0.375, 0.5,  2.0 / 3.0, 0.75,
    1.0,        4.0 / 3.0, 1.5,        2.0,     8.0 / 3.0, 3.0,       4.0,    6.0,  8.0,       12.0,  16.0, 16.0,
};

// The synced LFO frequency in Hz of a "Sync Rate" value (0 .. 23, fractions
// interpolate between neighbouring divisions) at the given quarter notes per
// second; values outside the range are held at its ends. Audio thread: no
// allocation, no lock.
[[nodiscard]] double SyncedFrequency(double syncRate, double quarterNotesPerSecond) noexcept;

// The rate of the division nearest to a "Sync Rate" value, in cycles per
// quarter note. Audio thread: no allocation, no lock.
[[nodiscard]] double NearestSyncDivisionRate(double syncRate) noexcept;

} // namespace Vesk::Audio::DSP::Filters
