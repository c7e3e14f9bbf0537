#pragma once

#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// Produces output without input: out = in + value, and it asks to run on every silent block.
class CTestGeneratorFilter : public CTestFilter {
public:
    explicit CTestGeneratorFilter(int32_t channels = 2, float value = 0.5f) : CTestFilter(channels, channels), m_value(value) {}
    IFilter* Clone() const override { return new CTestGeneratorFilter(*this); }
    bool IsGenerating() const override { return generating; }
    // Tests switch it on and off between blocks.
    bool MayWakeOnItsOwn() const noexcept override { return true; }
    void Render(const Audio::DSP::CProcessData& data) override;

    bool generating = true;

private:
    float m_value;
};

} // namespace Vesk::TestSupport
