#pragma once

#include <cstdint>

#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/FilterKinds.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::Audio::DSP {

// The pieces every per-sample block routine shares: the stream check, the stream binding and
// the frame moves between the float streams and the double frame.
namespace SampleFrame {

// The most ramp orders a block may carry into a filter (the filters hold two step records).
constexpr int kMaxRampOrders = 2;

// When the filter has inputs (outputs), the block must bring at least that many streams.
inline bool HasStreams(const CProcessData& data, int32_t inputs, int32_t outputs)
{
    if (inputs > 0 && (data.inputs == nullptr || data.inputs->GetCount() < inputs))
        return false;
    if (outputs > 0 && (data.outputs == nullptr || data.outputs->GetCount() < outputs))
        return false;
    return true;
}

// Points the cursors at the block's streams (outputs through GetSamplesForWriting).
inline void BindStreams(TChannelWorkArrays<double>& work, const CProcessData& data, int32_t inputs, int32_t outputs)
{
    CChannelCursor* in = work.GetInputCursors().GetData();
    for (int32_t i = 0; i < inputs; ++i) {
        IAudioStream& stream = data.inputs->GetAt(i);
        in[i].samples = const_cast<float*>(stream.GetSamples()); // read only
        in[i].stride = stream.GetStride();
    }
    CChannelCursor* out = work.GetOutputCursors().GetData();
    for (int32_t i = 0; i < outputs; ++i) {
        IAudioStream& stream = data.outputs->GetAt(i);
        out[i].samples = stream.GetSamplesForWriting();
        out[i].stride = stream.GetStride();
    }
}

// One sample of every input into the frame; frame slots from the inputs up to the outputs are 0.
inline void ReadFrame(TChannelWorkArrays<double>& work, double* frame, int32_t inputs, int32_t outputs)
{
    CChannelCursor* in = work.GetInputCursors().GetData();
    for (int32_t i = 0; i < inputs; ++i) {
        frame[i] = static_cast<double>(*in[i].samples);
        in[i].samples += in[i].stride;
    }
    for (int32_t i = inputs; i < outputs; ++i)
        frame[i] = 0.0;
}

// The frame to the outputs as float; zero and subnormal floats are written as +0.
inline void WriteFrame(TChannelWorkArrays<double>& work, const double* frame, int32_t outputs)
{
    CChannelCursor* out = work.GetOutputCursors().GetData();
    for (int32_t i = 0; i < outputs; ++i) {
        *out[i].samples = Filters::FlushSubnormalFloat(static_cast<float>(frame[i]));
        out[i].samples += out[i].stride;
    }
}

// The ramp orders of the block's input parameters, at most kMaxRampOrders (a larger count is
// cut: the filters have room for two step records).
inline int RampOrders(const IConstFilterPropertiesVariations& variations)
{
    const int count = variations.GetRampRates(kParamsKind).GetCount();
    return count < kMaxRampOrders ? count : kMaxRampOrders;
}

// Audio thread: no allocation, no lock. Moves a filter's processing values one sample along a
// ramped block: set 0 holds the values, sets 1 .. orders their per-sample steps; each set takes
// the step of the set above it, highest order first. The ratio slot steps by multiplication,
// every other slot by addition.
template <int kSlots>
inline void AdvanceSlotSets(double (&sets)[kMaxRampOrders + 1][kSlots], int orders, int ratioSlot) noexcept
{
    for (int k = orders - 1; k >= 0; --k)
        for (int i = 0; i < kSlots; ++i) {
            if (i == ratioSlot)
                sets[k][i] *= sets[k + 1][i];
            else
                sets[k][i] += sets[k + 1][i];
        }
}

} // namespace SampleFrame

// The block routine of the per-sample filters. Effect supplies:
//   void SetInputProperties(const IConstFilterProperties&)  (applies values and recomputes);
//   void SetStepRecord(int order, const Containers::IConstValueVector<double>& increments)
//       (order 1 or 2: the per-sample steps converted like the values of record 0);
//   void AdvanceRamp(int orders)   (record k op= record k + 1 for k from orders - 1 down to 0,
//       op being + or x per slot);
//   void Recompute()               (derives the step's values from record 0);
//   void ProcessFrame(double* frame) (the per-sample step, in place).
// inputs and outputs are the channel counts in force; the work arrays are sized for them.
template <class Effect>
void SampleFrameDriver(Effect& effect, TChannelWorkArrays<double>& work, const CProcessData& data, int32_t inputs,
                       int32_t outputs)
{
    if (!SampleFrame::HasStreams(data, inputs, outputs))
        return;
    int orders = 0;
    if (data.variations != nullptr) {
        effect.SetInputProperties(data.variations->GetStartProperties());
        orders = SampleFrame::RampOrders(*data.variations);
        const auto& ramps = data.variations->GetRampRates(kParamsKind);
        for (int k = 0; k < orders; ++k)
            effect.SetStepRecord(k + 1, ramps.GetAt(k));
    }
    SampleFrame::BindStreams(work, data, inputs, outputs);
    double* frame = work.GetValues().GetData();
    const int32_t mask = work.GetMask();
    for (int32_t i = 0; i < data.samplesCount; ++i) {
        SampleFrame::ReadFrame(work, frame, inputs, outputs);
        effect.ProcessFrame(frame);
        SampleFrame::WriteFrame(work, frame, outputs);
        if (orders > 0) {
            effect.AdvanceRamp(orders);
            if ((i & mask) == 0)
                effect.Recompute();
        }
    }
    if (data.variations != nullptr)
        effect.SetInputProperties(data.variations->GetEndProperties());
}

} // namespace Vesk::Audio::DSP
