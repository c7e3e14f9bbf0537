/*
 * Scales each channel by one gain and reports that gain as a number and as text. The constructor,
 * direct calls and changes of parameter 0 all go through SetGain, which keeps m_gain, the text and
 * its dirty flag in step. Render reads m_gain once per block and ignores the block's variations,
 * so the gain is constant within a block.
 */
#include "tests/support/dsp/CTestGainFilter.h"

#include <algorithm>
#include <cstdio>

namespace Vesk::TestSupport {

using namespace Audio::DSP;
using namespace DataModel::Objects;

CTestGainFilter::CTestGainFilter(int32_t channels, double gain) : CTestFilter(channels, channels), m_gain(gain)
{
    m_inputParams.GetVector().SetCount(1, false);
    CParamInfo& g = m_inputParams.GetVector()[0];
    g.SetName("Gain");
    g.SetMin(0.0);
    g.SetMax(4.0);
    g.SetDefault(gain);
    m_inputPrivateParams.GetVector().SetCount(1, false);
    m_inputPrivateParams.GetVector()[0].SetName("Trim");
    m_inputStrings.GetVector().SetCount(1, false);
    m_inputStrings.GetVector()[0].SetName("Label");
    m_inputStrings.GetVector()[0].SetDefault("gain");
    m_outputParams.GetVector().SetCount(1, false);
    m_outputParams.GetVector()[0].SetName("Level");
    m_outputStrings.GetVector().SetCount(1, false);
    m_outputStrings.GetVector()[0].SetName("State");
    SetGain(gain);
}

// m_stateValues is left out on purpose: its default initialiser points it at this object's own
// m_state, whereas a copied one would still read the source's string. IFilter is named because it
// is a virtual base, which the most derived class must initialise.
CTestGainFilter::CTestGainFilter(const CTestGainFilter& other)
    : IFilter(other), CTestFilter(other), m_gain(other.m_gain), m_level(other.m_level), m_state(other.m_state),
      m_stateDirty(other.m_stateDirty)
{
}

void CTestGainFilter::SetGain(double gain)
{
    m_gain = gain;
    char text[64];
    // %g keeps six significant digits, so 0.1234567 gives "gain=0.123457".
    std::snprintf(text, sizeof text, "gain=%g", gain);
    m_state = text;
    m_stateDirty.GetAt(0).SetDirty();
}

void CTestGainFilter::OnInputParamsChanged(const Containers::IConstValueVector<double>& values)
{
    // An unchanged value must not reach SetGain, which would mark the text dirty again.
    if (values.GetCount() > 0 && values.GetAt(0) != m_gain)
        SetGain(values.GetAt(0));
}

void CTestGainFilter::ComputeOutputParams()
{
    m_level.SetValue(0, m_gain);
}

bool CTestGainFilter::UpdateOutputData()
{
    CTestFilter::UpdateOutputData();
    // The base result is ignored. The flag is not cleared here, so the answer stays true until the
    // flag is cleared through GetOutputStringsDirtyFlags.
    return m_stateDirty.GetAt(0).IsDirty();
}

void CTestGainFilter::Render(const CProcessData& data)
{
    if (!data.outputs)
        return;
    const float gain = static_cast<float>(m_gain);
    const int32_t n = data.samplesCount;
    if (n <= 0)
        return;
    for (int j = 0; j < data.outputs->GetCount(); ++j) {
        IAudioStream& out = data.outputs->GetAt(j);
        const IAudioStream* in = data.inputs && j < data.inputs->GetCount() ? &data.inputs->GetAt(j) : nullptr;
        // Streams are resolved once per channel, not once per sample; what is read and written
        // is what Read and Write would do sample by sample (strides honoured, 0 past the end).
        const float* src = in ? in->GetSamples() : nullptr;
        // A missing input or buffer counts as zero samples, so the loop below writes only fill.
        const int32_t srcCount = src ? in->GetSamplesCount() : 0;
        const int64_t srcStride = src ? in->GetStride() : 0;
        float* dst = out.GetSamplesForWriting();
        if (!dst)
            continue;
        const int32_t dstCount = std::min(n, out.GetSamplesCount());
        const int64_t dstStride = out.GetStride();
        // Read answers 0 past the end of an input, which is then scaled like any sample.
        const float fill = in ? 0.0f * gain : 0.0f;
        // With 64 frames, a full-length output and a 48-sample input, frames 48 to 63 receive
        // fill.
        for (int32_t k = 0; k < dstCount; ++k)
            dst[k * dstStride] = k < srcCount ? src[k * srcStride] * gain : fill;
    }
}

} // namespace Vesk::TestSupport
