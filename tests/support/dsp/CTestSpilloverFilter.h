#pragma once

#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// An effect whose tail keeps sounding while it is bypassed: it reports spillover, runs on
// silence for its tail, and marks its output by adding value to the input.
class CTestSpilloverFilter : public CTestFilter {
public:
    CTestSpilloverFilter(int32_t channels = 2, int32_t tail = 256, float value = 0.25f)
        : CTestFilter(channels, channels), m_value(value)
    {
        m_tailSize = tail;
    }
    IFilter* Clone() const override { return new CTestSpilloverFilter(*this); }
    bool IsSpilloverEnabled() const override { return spillover; }
    void Render(const Audio::DSP::CProcessData& data) override;

    bool spillover = true;

private:
    float m_value;
};

} // namespace Vesk::TestSupport
