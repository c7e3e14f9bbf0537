/*
 * Feeds one processing block to a plug-in slice by slice: for a slice, MapInputs and MapOutputs
 * point the plug-in's channel table at the host's own samples where their layout allows, else at
 * per-channel work buffers. CopySliceBack must follow the processing of that slice, before the
 * next mapping reuses the buffers. CopyBack fills the surplus outputs once all slices are
 * finished. FillContext sets the time information at the block's start and AdvanceContext moves it
 * on by a number of samples.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "audio/dsp/core/ITransportInfo.h"
#include "audio/pluginhost/vst3/CVST3AudioProcessor.h"
#include "platform/hosttime/HostTime.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Null for a missing list or an index past its end, so callers can ask for more channels than the
// host supplies. The index must not be negative.
DSP::IAudioStream* StreamAt(DSP::IAudioStreamVector* streams, int index)
{
    return streams != nullptr && index < streams->GetCount() ? &streams->GetAt(index) : nullptr;
}

// Copies samples [start, start + count) of a stream of any stride into a plain buffer (silence
// for a silent stream, and past its end).
void CopyIn(const DSP::IAudioStream& stream, int32_t start, float* target, int32_t count)
{
    const float* source = stream.GetSamples();
    const int32_t stride = stream.GetStride();
    if (stream.IsSilent() || source == nullptr) {
        std::fill(target, target + count, 0.0f);
        return;
    }
    // Stride 0 means one sample repeated, so nothing runs out. Otherwise, with 100 samples, start
    // 64 and count 64, 36 are copied and 28 become silence; a start past the end clamps to 0
    // copied.
    const int32_t available = stride == 0 ? count : std::clamp(stream.GetSamplesCount() - start, int32_t(0), count);
    source += static_cast<size_t>(start) * stride;
    for (int32_t s = 0; s < available; ++s)
        target[s] = source[static_cast<size_t>(s) * stride];
    std::fill(target + available, target + count, 0.0f);
}

// Writes count samples from source (silence when null) into a stream from its sample start,
// never past its end.
void CopyOut(const float* source, DSP::IAudioStream& stream, int32_t start, int32_t count)
{
    float* target = stream.GetSamplesForWriting();
    const int32_t stride = stream.GetStride();
    // With stride 0 all samples would land on the same address, so such a stream is left
    // untouched.
    if (target == nullptr || stride <= 0)
        return;
    const int32_t available = std::clamp(stream.GetSamplesCount() - start, int32_t(0), count);
    target += static_cast<size_t>(start) * stride;
    for (int32_t s = 0; s < available; ++s)
        target[static_cast<size_t>(s) * stride] = source != nullptr ? source[s] : 0.0f;
}

} // namespace

// Channels are numbered straight through the buses: after a stereo bus, the next bus starts at
// stream 2. The same number picks the work buffer, which must hold at least length samples.
void CVST3AudioProcessor::MapInputs(const DSP::CProcessData& data, int32_t start, int32_t length)
{
    const int streams = data.inputs != nullptr ? data.inputs->GetCount() : 0;
    int k = 0;
    for (auto& pointers : m_channelPointers[kInput]) {
        for (float*& channel : pointers) {
            DSP::IAudioStream* stream = StreamAt(data.inputs, k);
            DSP::CDynamicAudioStream& work = m_work[static_cast<size_t>(k)];
            // The plug-in reads plain consecutive floats, so the host's memory serves only with
            // stride 1 and when it covers the slice: start 128 and length 64 need 192 samples.
            if (stream != nullptr && stream->GetStride() == 1 && stream->GetSamplesCount() >= start + length &&
                stream->GetSamples() != nullptr) {
                channel = const_cast<float*>(stream->GetSamples()) + start;
            } else {
                // The fallback, written from index 0: an unsuitable stream is copied, a single
                // input stream is spread to all further channels, and other channels without a
                // stream get silence.
                float* samples = work.GetSamplesForWriting();
                if (stream != nullptr)
                    CopyIn(*stream, start, samples, length);
                else if (streams == 1)
                    CopyIn(data.inputs->GetAt(0), start, samples, length);
                else
                    std::fill(samples, samples + length, 0.0f);
                channel = samples;
            }
            ++k;
        }
    }
}

void CVST3AudioProcessor::MapOutputs(const DSP::CProcessData& data, int32_t start)
{
    int k = 0;
    for (auto& pointers : m_channelPointers[kOutput]) {
        for (float*& channel : pointers) {
            DSP::IAudioStream* stream = StreamAt(data.outputs, k);
            // Tested against the whole block rather than the slice, so the answer does not depend
            // on where a slice starts or ends.
            const bool direct = stream != nullptr && stream->GetStride() == 1 && stream->GetSamplesCount() >= data.samplesCount;
            float* target = direct ? stream->GetSamplesForWriting() : nullptr;
            // Remembered for CopySliceBack, which copies only the channels that went through a
            // work buffer.
            m_outputDirect[static_cast<size_t>(k)] = target != nullptr ? 1 : 0;
            // A direct pointer is moved on to the slice, while a work buffer starts at 0 for each
            // slice. Output k shares its buffer with input k, so inputs must be mapped before the
            // plug-in runs and its results fetched before the next slice.
            channel = target != nullptr ? target + start : m_work[static_cast<size_t>(k)].GetSamplesForWriting();
            ++k;
        }
    }
}

void CVST3AudioProcessor::CopySliceBack(const DSP::CProcessData& data, int32_t start, int32_t length)
{
    const int streams = data.outputs != nullptr ? data.outputs->GetCount() : 0;
    // Plug-in channels without a host stream are dropped here; host streams beyond the plug-in's
    // channels are left to CopyBack.
    const int channels = std::min(streams, m_totalChannels[kOutput]);
    for (int k = 0; k < channels; ++k) {
        if (m_outputDirect[static_cast<size_t>(k)] == 0)
            CopyOut(m_work[static_cast<size_t>(k)].GetSamples(), data.outputs->GetAt(k), start, length);
    }
}

// Needs finished output, since it may duplicate the first stream over the full block.
void CVST3AudioProcessor::CopyBack(const DSP::CProcessData& data)
{
    const int streams = data.outputs != nullptr ? data.outputs->GetCount() : 0;
    const int channels = m_totalChannels[kOutput];
    for (int k = channels; k < streams; ++k) {
        DSP::IAudioStream& stream = data.outputs->GetAt(k);
        // A mono plug-in's result is repeated on the other streams. With two plug-in channels and
        // six streams, streams 2 to 5 become silent instead.
        if (channels == 1 && k > 0) {
            const DSP::IAudioStream& first = data.outputs->GetAt(0);
            // CopyOut reads its source as consecutive samples, so the first stream can be the
            // source only with stride 1.
            if (first.GetStride() == 1 && !first.IsSilent())
                CopyOut(first.GetSamples(), stream, 0, data.samplesCount);
            else
                stream.SetSilent(true);
        } else {
            stream.SetSilent(true);
        }
    }
}

void CVST3AudioProcessor::FillContext(const DSP::CProcessData& data)
{
    // Starting from an empty context keeps flags of the previous block, such as playing or cycle,
    // from surviving. Without a transport only the sample rate and system time are filled in.
    m_context = ProcessContext{};
    m_context.sampleRate = m_sampleRate;
    if (const DSP::ITransportInfo* transport = data.transport) {
        m_context.state = ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid |
                          ProcessContext::kBarPositionValid | ProcessContext::kTimeSigValid;
        m_context.projectTimeSamples = transport->GetSamplePosition();
        m_context.tempo = transport->GetTempo();
        m_context.timeSigNumerator = transport->GetTimeSignatureNumerator();
        m_context.timeSigDenominator = transport->GetTimeSignatureDenominator();
        m_context.projectTimeMusic = transport->GetPPQPosition();
        m_context.barPositionMusic = transport->GetBarStartPPQPosition();
        if (transport->IsPlaying())
            m_context.state |= ProcessContext::kPlaying;
        if (transport->IsRecording())
            m_context.state |= ProcessContext::kRecording;
        if (transport->IsCycleActive()) {
            m_context.cycleStartMusic = transport->GetCycleStartPPQPosition();
            m_context.cycleEndMusic = transport->GetCycleEndPPQPosition();
            m_context.state |= ProcessContext::kCycleActive | ProcessContext::kCycleValid;
        }
    }
    m_context.systemTime = static_cast<int64>(Platform::HostTime::AbsoluteTime());
    m_context.state |= ProcessContext::kSystemTimeValid;
}

void CVST3AudioProcessor::AdvanceContext(int32_t samples)
{
    // The musical position stands still while the transport is stopped; only the system time below
    // goes on.
    const bool moving = (m_context.state & (ProcessContext::kPlaying | ProcessContext::kRecording)) != 0;
    if (moving) {
        m_context.projectTimeSamples += samples;
        if (m_sampleRate > 1.0) {
            double quarters = samples * m_context.tempo / 60.0 / m_sampleRate;
            if (m_context.timeSigDenominator != 0)
                quarters *= 4.0 / m_context.timeSigDenominator;
            m_context.projectTimeMusic += quarters;
        }
        // Bar length in quarter notes: 6/8 gives 6 * 4 / 8 = 3. A zero denominator takes the
        // numerator as quarters, avoiding a division by zero.
        const double barLength = m_context.timeSigDenominator != 0
                                     ? m_context.timeSigNumerator * 4.0 / m_context.timeSigDenominator
                                     : static_cast<double>(m_context.timeSigNumerator);
        // With a bar start of 0, a length of 4 and a position of 9.5, floor(2.375) = 2 bars move
        // the start to 8. Non-finite positions are excluded because they would spoil the bar
        // start.
        if (barLength > 0.0 && std::isfinite(m_context.projectTimeMusic) && std::isfinite(m_context.barPositionMusic)) {
            // Bounded: a position far ahead of the bar start moves by whole bars at once.
            if (m_context.barPositionMusic + barLength <= m_context.projectTimeMusic)
                m_context.barPositionMusic +=
                    std::floor((m_context.projectTimeMusic - m_context.barPositionMusic) / barLength) * barLength;
        }
    }
    // System time counts nanoseconds: 480 samples at 48000 Hz add 10,000,000.
    if (m_sampleRate > 1.0)
        m_context.systemTime += static_cast<int64>(samples * 1e9 / m_sampleRate);
}

} // namespace Vesk::Audio::VST3Host
