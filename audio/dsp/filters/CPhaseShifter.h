#pragma once

#include "audio/dsp/filters/CButterworthAllPassFilter.h"

namespace Vesk::Audio::DSP::Filters {

// The built-in "Phase Shifter": the all-pass filter under its own name. Its clone is a plain
// all-pass filter with the same settings.
class CPhaseShifter : public CButterworthAllPassFilter {
public:
    static constexpr int32_t kMaxOrder = 100;

    explicit CPhaseShifter(int32_t channels) : CButterworthAllPassFilter(Create{channels, kMaxOrder}) {}
    ~CPhaseShifter() override = default;

    const IConstFilterProductInfo& GetProductInfo() const override;
};

} // namespace Vesk::Audio::DSP::Filters
