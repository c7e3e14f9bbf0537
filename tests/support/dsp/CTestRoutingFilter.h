#pragma once

#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// A routing-only filter (like a channel selector): its output is its input with the channels in
// reverse order; the bypass manager never crossfades or delays it.
class CTestRoutingFilter : public CTestFilter {
public:
    explicit CTestRoutingFilter(int32_t channels = 2) : CTestFilter(channels, channels) {}
    IFilter* Clone() const override { return new CTestRoutingFilter(*this); }
    bool IsRoutingOnly() const override { return true; }
    void Render(const Audio::DSP::CProcessData& data) override;
};

} // namespace Vesk::TestSupport
