#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterChain.h"

namespace Vesk::Audio::DSP::Filters {

// The "Wave Shaper" effect: the simple wave shaper followed by a Butterworth low-pass of up to
// fourth order, published as one filter: "Shape", "Softness", "Rectify", "Drive", "Mix", then
// "Filter Slope" (0 to 4, in steps of 6 dB/oct) and "Filter Cutoff". The low-pass is bypassed
// while "Filter Slope" is 0, its default.
class CWaveShaperWithFilter : public CFilterChain {
public:
    enum EParam {
        kShapeParam,
        kSoftnessParam,
        kRectifyParam,
        kDriveParam,
        kMixParam,
        kFilterSlopeParam,
        kFilterCutoffParam,
        kOutLevelParam
    };
    // The highest order of the low-pass.
    static constexpr int32_t kMaxFilterOrder = 4;

    // Set-up only (not while processing). channels: the widest configuration.
    explicit CWaveShaperWithFilter(int32_t channels);
    ~CWaveShaperWithFilter() override = default;

    // Any thread. Whether the low-pass runs at a "Filter Slope" value: any slope but exactly 0.
    [[nodiscard]] static bool IsFilterActive(double slope) { return slope != 0.0; }
};

} // namespace Vesk::Audio::DSP::Filters
