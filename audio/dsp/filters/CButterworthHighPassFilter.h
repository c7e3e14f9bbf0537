#pragma once

#include "audio/dsp/filters/CButterworthFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A Butterworth high-pass whose slope ("Slope", 6 dB/oct per order) glides without clicks; 3 dB
// down at "Frequency".
class CButterworthHighPassFilter : public CButterworthFilter {
public:
    explicit CButterworthHighPassFilter(const Create& create);
    CButterworthHighPassFilter(const CButterworthHighPassFilter& other) = default;
    ~CButterworthHighPassFilter() override = default;

    IFilter* Clone() const override { return new CButterworthHighPassFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;

protected:
    void DesignSections() override;
};

} // namespace Vesk::Audio::DSP::Filters
