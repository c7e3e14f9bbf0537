#pragma once

#include "audio/dsp/filters/CButterworthFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A cascade of Butterworth all-pass sections: unit gain at every frequency, a phase turn that
// grows with "Amount" (the order).
class CButterworthAllPassFilter : public CButterworthFilter {
public:
    explicit CButterworthAllPassFilter(const Create& create);
    CButterworthAllPassFilter(const CButterworthAllPassFilter& other) = default;
    ~CButterworthAllPassFilter() override = default;

    IFilter* Clone() const override { return new CButterworthAllPassFilter(*this); }
    const IConstFilterProductInfo& GetProductInfo() const override;

protected:
    void DesignSections() override;
};

} // namespace Vesk::Audio::DSP::Filters
