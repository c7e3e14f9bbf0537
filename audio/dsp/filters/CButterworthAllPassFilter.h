#pragma once

#include "audio/dsp/core/TFilterShell.h"
#include "audio/dsp/filters/CButterworthFilter.h"

namespace Vesk::Audio::DSP::Filters {

// A cascade of Butterworth all-pass sections: unit gain at every frequency, a phase turn that
// grows with "Amount" (the order).
class CButterworthAllPassFilter : public TFilterShell<CButterworthAllPassFilter, CButterworthFilter> {
public:
    explicit CButterworthAllPassFilter(const Create& create);
    CButterworthAllPassFilter(const CButterworthAllPassFilter& other) = default;
    ~CButterworthAllPassFilter() override = default;

    static constexpr CFilterProductRow kProduct{"Butterworth AP Filter", "1.1"};

protected:
    void DesignSections() override;
};

} // namespace Vesk::Audio::DSP::Filters
