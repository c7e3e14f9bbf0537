#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CButterworthFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A Butterworth low-pass whose slope glides without clicks; 3 dB down at "Frequency"
// (default 22000 Hz).
class CButterworthLowPassFilter : public TFilterShell<CButterworthLowPassFilter, CButterworthFilter> {
public:
    explicit CButterworthLowPassFilter(const Create& create);
    CButterworthLowPassFilter(const CButterworthLowPassFilter& other) = default;
    ~CButterworthLowPassFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Butterworth LP Filter", "1.1"};

protected:
    void DesignSections() override;
};

} // namespace Vesk::Audio::DSP::Filters
