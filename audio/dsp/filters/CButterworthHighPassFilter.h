#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CButterworthFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A Butterworth high-pass whose slope ("Slope", 6 dB/oct per order) glides without clicks; 3 dB
// down at "Frequency".
class CButterworthHighPassFilter : public TFilterShell<CButterworthHighPassFilter, CButterworthFilter> {
public:
    explicit CButterworthHighPassFilter(const Create& create);
    CButterworthHighPassFilter(const CButterworthHighPassFilter& other) = default;
    ~CButterworthHighPassFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Butterworth HP Filter", "1.1"};

protected:
    void DesignSections() override;
};

} // namespace Vesk::Audio::DSP::Filters
