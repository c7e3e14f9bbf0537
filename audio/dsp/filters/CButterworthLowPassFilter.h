#pragma once

#include "audio/dsp/filters/CButterworthFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A Butterworth low-pass whose slope glides without clicks; 3 dB down at "Frequency"
// (default 22000 Hz).
class CButterworthLowPassFilter : public CButterworthFilter {
public:
    explicit CButterworthLowPassFilter(const Create& create);
    CButterworthLowPassFilter(const CButterworthLowPassFilter& other) = default;
    ~CButterworthLowPassFilter() override = default;

    IFilter* Clone() const override { return new CButterworthLowPassFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;

protected:
    void DesignSections() override;
};

} // namespace Vesk::Audio::DSP::Filters
