#pragma once

#include <vector>

#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// Delays every channel by a fixed number of samples and reports it as its latency (and tail).
class CTestLatencyFilter : public CTestFilter {
public:
    CTestLatencyFilter(int32_t channels, int32_t latency);
    IFilter* Clone() const override { return new CTestLatencyFilter(*this); }
    void OnSetup(const Audio::DSP::CProcessSetup& setup, bool changed, double newRate, double oldRate) override;
    void OnReset() override;
    void Render(const Audio::DSP::CProcessData& data) override;

private:
    std::vector<std::vector<float>> m_lines;
    size_t m_position = 0;
};

} // namespace Vesk::TestSupport
