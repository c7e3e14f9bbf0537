#pragma once

#include <cstdint>
#include <type_traits>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/DenormalGuard.h"
#include "audio/dsp/core/IFilter.h"
#include "audio/dsp/core/TChannelWorkArrays.h"

namespace Vesk::Audio::DSP::Filters {

// The frame loop of the per-sample filters: each frame reads one sample per input into the
// work values (widened to T), zeroes the values from the inputs count to the outputs count - 1,
// lets the filter change the frame, then writes the first outputsCount values to the outputs.
// Everything works on the work arrays sized at set-up, so a block never allocates.

// True when the block brings at least the set-up's number of streams on each side that has
// channels; a filter leaves its outputs untouched otherwise.
inline bool HasStreamsForSetup(const CProcessData& data, int32_t inputsCount, int32_t outputsCount)
{
    if (const CChannelPointers* channels = ResolvedChannels(data))
        return channels->inputsCount >= inputsCount && channels->outputsCount >= outputsCount;
    if (inputsCount > 0 && (data.inputs == nullptr || data.inputs->GetCount() < inputsCount))
        return false;
    if (outputsCount > 0 && (data.outputs == nullptr || data.outputs->GetCount() < outputsCount))
        return false;
    return true;
}

// Points the cursors at the block's streams; call after HasStreamsForSetup.
template <class T>
void BindChannelCursors(TChannelWorkArrays<T>& work, const CProcessData& data, int32_t inputsCount, int32_t outputsCount)
{
    CChannelCursor* in = work.GetInputCursors().GetData();
    CChannelCursor* out = work.GetOutputCursors().GetData();
    if (const CChannelPointers* channels = ResolvedChannels(data)) {
        for (int32_t c = 0; c < inputsCount; ++c) {
            in[c].samples = const_cast<float*>(channels->inputs[c]);
            in[c].stride = 1;
        }
        for (int32_t c = 0; c < outputsCount; ++c) {
            out[c].samples = channels->outputs[c];
            out[c].stride = 1;
        }
        return;
    }
    for (int32_t c = 0; c < inputsCount; ++c) {
        const IAudioStream& stream = data.inputs->GetAt(c);
        // Input cursors are only read through.
        in[c].samples = const_cast<float*>(stream.GetSamples());
        in[c].stride = stream.GetStride();
    }
    for (int32_t c = 0; c < outputsCount; ++c) {
        IAudioStream& stream = data.outputs->GetAt(c);
        out[c].samples = stream.GetSamplesForWriting();
        out[c].stride = stream.GetStride();
    }
}

namespace Detail {

// The frame loop for a fixed channel count on both sides: the frame lives in registers instead
// of the work array, which spares a store and a reload per sample and channel. Reads and writes
// happen in the same order as in the general loop, so shared input and output buffers give the
// same result.
template <int N, class T, class Frame>
void RunFixedFrames(CChannelCursor* in, CChannelCursor* out, int32_t n, Frame& frame)
{
    const float* source[N];
    int32_t sourceStride[N];
    float* target[N];
    int32_t targetStride[N];
    for (int c = 0; c < N; ++c) {
        source[c] = in[c].samples;
        sourceStride[c] = in[c].stride;
        target[c] = out[c].samples;
        targetStride[c] = out[c].stride;
    }
    for (int32_t s = 0; s < n; ++s) {
        T values[N < 2 ? 2 : N] = {};
        for (int c = 0; c < N; ++c)
            values[c] = static_cast<T>(source[c][static_cast<int64_t>(s) * sourceStride[c]]);
        frame(values, std::integral_constant<int32_t, N>());
        for (int c = 0; c < N; ++c)
            target[c][static_cast<int64_t>(s) * targetStride[c]] = static_cast<float>(values[c]);
    }
    for (int c = 0; c < N; ++c) {
        in[c].samples += static_cast<int64_t>(n) * sourceStride[c];
        out[c].samples += static_cast<int64_t>(n) * targetStride[c];
    }
}

// Whether every one of outputsCount resolved outputs either works in place on its own input or
// shares none of the n samples of any input.
inline bool AreSeparateOrInPlace(const CChannelPointers& channels, int32_t inputsCount, int32_t outputsCount, int32_t n)
{
    for (int32_t o = 0; o < outputsCount; ++o) {
        const float* out = channels.outputs[o];
        for (int32_t i = 0; i < inputsCount; ++i) {
            const float* in = channels.inputs[i];
            if (i == o && in == out)
                continue;
            if (in < out + n && out < in + n)
                return false;
        }
    }
    return true;
}

// A stream's samples as asked once for a block: its first sample and the last it holds.
struct CStreamSpan {
    const IAudioStream* stream = nullptr;
    const float* first = nullptr;
    const float* last = nullptr;
};

// Up to this many inputs, CanRunByChannel asks each stream once rather than once per pair.
inline constexpr int32_t kSpannedChannels = 32;

// The span of a plain stream (stride 1) of at least n samples; false for any other stream.
inline bool SpanOfPlainStream(const IAudioStream& stream, int32_t n, CStreamSpan& span)
{
    if (stream.GetStride() != 1 || stream.GetSamplesCount() < n)
        return false;
    const int32_t count = stream.GetSamplesCount();
    span.stream = &stream;
    span.first = stream.GetSamples();
    span.last = count > 0 && span.first != nullptr ? span.first + (count - 1) : nullptr;
    return true;
}

// StreamsOverlap on spans: both hold samples and share an address (or are one stream).
inline bool SpansOverlap(const CStreamSpan& a, const CStreamSpan& b)
{
    if (a.last == nullptr || b.last == nullptr)
        return false;
    const auto at = [](const float* p) { return reinterpret_cast<uintptr_t>(p); };
    return a.stream == b.stream || (at(a.first) <= at(b.last) && at(b.first) <= at(a.last));
}

// CanRunByChannel on the streams, for at most kSpannedChannels inputs: the same answer, with
// each stream asked once.
inline bool AreSeparateOrInPlaceStreams(const CProcessData& data, int32_t inputsCount, int32_t outputsCount)
{
    const int32_t n = data.samplesCount;
    CStreamSpan inputs[kSpannedChannels];
    for (int32_t i = 0; i < inputsCount; ++i)
        if (!SpanOfPlainStream(data.inputs->GetAt(i), n, inputs[i]))
            return false;
    for (int32_t o = 0; o < outputsCount; ++o) {
        CStreamSpan out;
        if (!SpanOfPlainStream(data.outputs->GetAt(o), n, out))
            return false;
        for (int32_t i = 0; i < inputsCount; ++i) {
            if (i == o && inputs[i].first == out.first)
                continue;
            if (SpansOverlap(inputs[i], out))
                return false;
        }
    }
    return true;
}

} // namespace Detail

// Runs n frames; frame(values, outputs) processes one frame of outputs values in place and
// advances per-sample state. outputs is a compile-time constant on the fixed paths, so that a
// loop over it unrolls.
// Mono and stereo set-ups keep the frame in registers; other shapes go through the work values.
template <class T, class Frame>
void RunFrames(TChannelWorkArrays<T>& work, int32_t inputsCount, int32_t outputsCount, int32_t n, Frame&& frame)
{
    CChannelCursor* in = work.GetInputCursors().GetData();
    CChannelCursor* out = work.GetOutputCursors().GetData();
    if (inputsCount == 2 && outputsCount == 2) {
        Detail::RunFixedFrames<2, T>(in, out, n, frame);
        return;
    }
    if (inputsCount == 1 && outputsCount == 1) {
        Detail::RunFixedFrames<1, T>(in, out, n, frame);
        return;
    }
    T* values = work.GetValues().GetData();
    for (int32_t s = 0; s < n; ++s) {
        for (int32_t c = 0; c < inputsCount; ++c) {
            values[c] = static_cast<T>(*in[c].samples);
            in[c].samples += in[c].stride;
        }
        for (int32_t c = inputsCount; c < outputsCount; ++c)
            values[c] = T(0);
        frame(values, outputsCount);
        for (int32_t c = 0; c < outputsCount; ++c) {
            *out[c].samples = static_cast<float>(values[c]);
            out[c].samples += out[c].stride;
        }
    }
}

// Whether a filter whose output c depends on input c alone may run channel by channel instead
// of frame by frame with the same result: plain buffers (stride 1) on both sides, at least as
// many inputs as outputs, and every output either working in place on its own input or sharing
// no memory with any input. Call after HasStreamsForSetup.
inline bool CanRunByChannel(const CProcessData& data, int32_t inputsCount, int32_t outputsCount)
{
    if (outputsCount <= 0 || inputsCount < outputsCount)
        return false;
    if (const CChannelPointers* channels = ResolvedChannels(data))
        return Detail::AreSeparateOrInPlace(*channels, inputsCount, outputsCount, data.samplesCount);
    if (inputsCount <= Detail::kSpannedChannels)
        return Detail::AreSeparateOrInPlaceStreams(data, inputsCount, outputsCount);
    for (int32_t o = 0; o < outputsCount; ++o) {
        const IAudioStream& out = data.outputs->GetAt(o);
        if (out.GetStride() != 1 || out.GetSamplesCount() < data.samplesCount)
            return false;
        for (int32_t i = 0; i < inputsCount; ++i) {
            const IAudioStream& in = data.inputs->GetAt(i);
            if (in.GetStride() != 1 || in.GetSamplesCount() < data.samplesCount)
                return false;
            if (i == o && in.GetSamples() == out.GetSamples())
                continue;
            if (StreamsOverlap(in, out))
                return false;
        }
    }
    return true;
}

// out = in x gain over n plain samples (single precision), subnormal results as +0. The
// in-place and the separate forms are written apart so that both vectorise.
inline void ScaleChannel(const float* in, float* out, int32_t n, float gain)
{
    if (in == out) {
        for (int32_t k = 0; k < n; ++k)
            out[k] = FlushSubnormalFloat(out[k] * gain);
        return;
    }
    const float* __restrict source = in;
    float* __restrict target = out;
    for (int32_t k = 0; k < n; ++k)
        target[k] = FlushSubnormalFloat(source[k] * gain);
}

// The same with the product taken in double precision.
inline void ScaleChannel(const float* in, float* out, int32_t n, double gain)
{
    if (in == out) {
        for (int32_t k = 0; k < n; ++k)
            out[k] = FlushSubnormalFloat(static_cast<float>(static_cast<double>(out[k]) * gain));
        return;
    }
    const float* __restrict source = in;
    float* __restrict target = out;
    for (int32_t k = 0; k < n; ++k)
        target[k] = FlushSubnormalFloat(static_cast<float>(static_cast<double>(source[k]) * gain));
}

// The length ScaleChunksInPlace works by.
inline constexpr int32_t kScaleChunk = 32;

// One sample of ScaleChannel: the product in the gain's precision, a subnormal result as +0.
template <class Gain>
inline float ScaledSample(float sample, Gain gain)
{
    if constexpr (std::is_same_v<Gain, double>)
        return FlushSubnormalFloat(static_cast<float>(static_cast<double>(sample) * gain));
    else
        return FlushSubnormalFloat(sample * gain);
}

// ScaleChannel in place over a whole number of kScaleChunk samples (n a multiple of it), with the
// same result: a loop with no remainder to handle spares a short block's set-up on every channel
// (the trip count, the remainder's dispatch and the registers they need).
template <class Gain>
void ScaleChunksInPlace(float* samples, int32_t n, Gain gain)
{
    for (int32_t k = 0; k < n; k += kScaleChunk) {
        float* chunk = samples + k;
        for (int32_t i = 0; i < kScaleChunk; ++i)
            chunk[i] = ScaledSample(chunk[i], gain);
    }
}

// The same from one buffer into another apart from it (no sample shared), with the same result
// as ScaleChannel: a gain that is the first of a chain reads the chain's inputs and writes its
// outputs in this one pass.
template <class Gain>
void ScaleChunksApart(const float* __restrict in, float* __restrict out, int32_t n, Gain gain)
{
    for (int32_t k = 0; k < n; k += kScaleChunk) {
        const float* source = in + k;
        float* target = out + k;
        for (int32_t i = 0; i < kScaleChunk; ++i)
            target[i] = ScaledSample(source[i], gain);
    }
}

// The work arrays for a set-up: a frame of max(inputs, outputs) values, one cursor per input and
// per output.
template <class T>
void SizeChannelWork(TChannelWorkArrays<T>& work, int32_t inputsCount, int32_t outputsCount)
{
    work.ResizeChannelValues(inputsCount > outputsCount ? inputsCount : outputsCount, T(0));
    work.ResizeInputCursors(inputsCount);
    work.ResizeOutputCursors(outputsCount);
}

} // namespace Vesk::Audio::DSP::Filters
