#pragma once

#include "tests/support/dsp/CTestFilter.h"

namespace Vesk::TestSupport {

// One input feeding `outputs` outputs, each the input times a factor.
class CTestMonoFilter : public CTestFilter {
public:
    explicit CTestMonoFilter(int32_t outputs = 1, float factor = 1.0f) : CTestFilter(1, outputs), m_factor(factor) {}
    IFilter* Clone() const override { return new CTestMonoFilter(*this); }
    void Render(const Audio::DSP::CProcessData& data) override
    {
        if (!data.outputs)
            return;
        const Audio::DSP::IAudioStream* in = data.inputs && data.inputs->GetCount() > 0 ? &data.inputs->GetAt(0) : nullptr;
        for (int32_t k = 0; k < data.samplesCount; ++k) {
            const float x = in ? Read(*in, k) * m_factor : 0.0f;
            // Highest channel first: output 0 may be the input itself.
            for (int j = data.outputs->GetCount() - 1; j >= 0; --j)
                Write(data.outputs->GetAt(j), k, x);
        }
    }

private:
    float m_factor;
};

} // namespace Vesk::TestSupport
