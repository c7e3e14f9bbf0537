#pragma once

#include <cstdint>

#include "audio/dsp/core/CBaseCoreDSPFilter.h"
#include "audio/dsp/core/CProcessInfo.h"
#include "audio/dsp/core/TChannelWorkArrays.h"
#include "audio/dsp/core/TFilterShell.h"

namespace Vesk::Audio::DSP::Filters {

// The frame loop of the mid-side encoder and decoder: a stereo pair in, the pair transformed in
// single precision, the pair out (no flushing). A block with fewer than two input or output
// streams is skipped. No params. Derived supplies
//   static void Transform(float& a, float& b)   channel 0 and channel 1, in place.
template <class Derived>
class TMidSidePair : public CBaseCoreDSPFilter {
public:
    TMidSidePair() : m_work(2, 2) {}
    TMidSidePair(const TMidSidePair& other) = default;
    TMidSidePair& operator=(const TMidSidePair&) = delete;
    ~TMidSidePair() override = default;

    // A fresh filter of the same kind: the copy is set up by its user like a new one.
    IFilter* Clone() const override { return new Derived(); }
    const IConstFilterProductInfo& GetProductInfo() const override { return FilterProductInfo<Derived>(); }

    // "Main" with 2 inputs and 2 outputs.
    const IProcessInfo& GetProcessInfo() const override
    {
        static const CProcessInfo info(2, 2);
        return info;
    }

    // Audio thread: no allocation, no lock.
    void ProcessAudio(const CProcessData& data) noexcept override
    {
        if (data.inputs == nullptr || data.outputs == nullptr || data.inputs->GetCount() < 2 || data.outputs->GetCount() < 2)
            return;
        if (data.variations != nullptr)
            SetInputProperties(data.variations->GetStartProperties());
        CChannelCursor* in = m_work.GetInputCursors().GetData();
        CChannelCursor* out = m_work.GetOutputCursors().GetData();
        for (int32_t c = 0; c < 2; ++c) {
            IAudioStream& input = data.inputs->GetAt(c);
            in[c].samples = const_cast<float*>(input.GetSamples()); // read only
            in[c].stride = input.GetStride();
            IAudioStream& output = data.outputs->GetAt(c);
            out[c].samples = output.GetSamplesForWriting();
            out[c].stride = output.GetStride();
        }
        float* pair = m_work.GetValues().GetData();
        for (int32_t i = 0; i < data.samplesCount; ++i) {
            pair[0] = in[0].samples[i * in[0].stride];
            pair[1] = in[1].samples[i * in[1].stride];
            Derived::Transform(pair[0], pair[1]);
            out[0].samples[i * out[0].stride] = pair[0];
            out[1].samples[i * out[1].stride] = pair[1];
        }
        if (data.variations != nullptr)
            SetInputProperties(data.variations->GetEndProperties());
    }

private:
    TChannelWorkArrays<float> m_work;
};

} // namespace Vesk::Audio::DSP::Filters
