#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterChain.h"

namespace Vesk::Audio::DSP::Filters {

// The "Micro EQ" effect: a three-knob tone control in percent (-100 to 100). A chain of a broad
// bass peak (34 Hz, 5.34 octaves), a gain and a broad treble peak (9500 Hz, 10 octaves), each
// driven at 0.15 dB per percent, so that +-100 % gives +-15 dB. The gain stage receives the
// mapped value as it is: its own +-13 dB range only describes its parameter.
class CMicroEQ : public CFilterChain {
public:
    enum EParam { kBassParam, kGainParam, kTrebleParam, kParamsCount };
    // Inner gain in dB per percent of the own parameters.
    static constexpr double kDbPerPercent = 0.15;

    // Set-up only (not while processing). channels: the widest configuration.
    explicit CMicroEQ(int32_t channels);
    CMicroEQ(const CMicroEQ& other) = default;
    ~CMicroEQ() override = default;

    // Main thread. A copy with the inner filters' current values.
    IFilter* Clone() const override { return new CMicroEQ(*this); }

private:
    void Build(int32_t channels);
};

} // namespace Vesk::Audio::DSP::Filters
