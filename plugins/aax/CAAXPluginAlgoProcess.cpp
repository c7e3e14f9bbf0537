// The audio path of the algorithm: one host block as one or more blocks of the core.
#include <algorithm>
#include <cstring>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/midi/SortEventsByTime.h"
#include "plugins/aax/CAAXMIDITarget.h"
#include "plugins/aax/CAAXPluginAlgo.h"
#include "plugins/aax/CAAXTransportInfo.h"

namespace VeskExt::AAXPlugin {

namespace DSP = Vesk::Audio::DSP;
namespace MIDI = Vesk::Audio::MIDI;

// The range ends just before contextsEnd. The algorithm field is a pointer to the posted pointer,
// so both levels are checked before use.
void CAAXPluginAlgo::ProcessProc(void* const contexts[], const void* contextsEnd)
{
    for (void* const* at = contexts; at < static_cast<void* const*>(contextsEnd); ++at) {
        const auto* context = static_cast<const CAAXContext*>(*at);
        if (context != nullptr && context->algorithm != nullptr && *context->algorithm != nullptr)
            (*context->algorithm)->ProcessBlock(*context);
    }
}

// Takes the MIDI of the whole block first, then runs the slices, then completes the host outputs
// the core did not write. For 2500 samples the slices start at 0, 1024 and 2048, the last one 452
// long. A missing or negative length counts as 0: no slice runs.
void CAAXPluginAlgo::ProcessBlock(const CAAXContext& context) noexcept
{
    const int n = context.bufferLength != nullptr ? std::max(0, *context.bufferLength) : 0;
    if (n != m_lastBlockLength)
        m_lastBlockLength = n;
    // Index 0 stands for no side chain, so a missing field, a negative index and a layout without
    // a second bus all end up there.
    const int sideChainIndex = m_sideChain && context.sideChain != nullptr ? std::max(0, *context.sideChain) : 0;
    TakeHostMIDI(context, n);
    const CAAXTransportInfo transport(m_transport, m_internals.GetSampleRate(), IsRecording());
    CAAXMIDITarget output(context.midiOutput);
    // A block longer than the scratch buffers runs in slices that fit them.
    for (int start = 0; start < n; start += kMaxSlice) {
        output.SetTimeOffset(start);
        ProcessSlice(context, start, std::min(kMaxSlice, n - start), sideChainIndex,
                     m_transport != nullptr ? &transport : nullptr, context.midiOutput != nullptr ? &output : nullptr);
    }
    // Done once over all n samples, after the last slice, because it works on the host's whole
    // buffers and not on slices.
    if (n > 0)
        FinishOutputs(context, n);
    m_blockMIDI.Resize(0);
    ReportLatency();
}

// Copies the host's packets into m_blockMIDI with times relative to the block. ProcessSlice later
// picks its share from that list.
void CAAXPluginAlgo::TakeHostMIDI(const CAAXContext& context, int n) noexcept
{
    m_blockMIDI.Resize(0);
    const Vesk::Platform::Aax::MidiStream* stream = context.midiInput != nullptr ? context.midiInput->GetNodeBuffer() : nullptr;
    if (stream == nullptr || stream->packets == nullptr)
        return;
    bool sort = false;
    double last = 0.0;
    for (uint32_t p = 0; p < stream->packetCount; ++p) {
        const int count = m_blockMIDI.GetCount();
        // Beyond the reserved room packets are dropped: the audio thread does not allocate.
        if (count >= m_blockMIDI.GetAllocated())
            break;
        const Vesk::Platform::Aax::MidiPacket& packet = stream->packets[p];
        m_blockMIDI.Resize(count + 1);
        MIDI::CMIDIEvent& event = m_blockMIDI[count];
        event = MIDI::CMIDIEvent();
        // A packet holds four data bytes, so a larger length is cut to 4. The copy below always
        // takes all four, and the size tells how many count.
        event.SetSize(static_cast<int>(std::min<uint32_t>(packet.length, 4)));
        std::memcpy(event.GetMutableData(), packet.data, 4);
        // A time past the end moves to the last sample: in a block of 512, timestamp 600 becomes
        // 511. Left as it was, it would fall in no slice and the event would be lost.
        const double time = std::min<double>(packet.timestamp, std::max(0, n - 1));
        event.SetTime(time);
        // One step back in time is enough to need sorting; packets already in order skip that
        // work.
        sort = sort || time < last;
        last = time;
    }
    if (sort)
        MIDI::SortEventsByTime(m_blockMIDI.GetData(), m_blockMIDI.GetCount());
}

// Binds the streams to the slice's part of the host buffers, gathers its MIDI events and runs the
// processor once.
void CAAXPluginAlgo::ProcessSlice(const CAAXContext& context, int start, int length, int sideChainIndex,
                                  const DSP::ITransportInfo* transport, MIDI::IMIDITarget* midiOutput) noexcept
{
    BindInputs(context, start, length, sideChainIndex);
    BindOutputs(context, start, length);
    const DSP::IIOConfiguration& configuration = m_processor.GetIOConfiguration();
    // The count is capped at the streams allocated in the constructor, as it is in BindInputs and
    // BindOutputs, so the core sees just the streams bound above.
    DSP::CAudioStreams inputs(m_inputStreams.data(),
                              std::min(configuration.GetInputs().GetCount(), static_cast<int>(m_inputStreams.size())));
    DSP::CAudioStreams outputs(m_outputStreams.data(),
                               std::min(configuration.GetOutputs().GetCount(), static_cast<int>(m_outputStreams.size())));
    m_sliceMIDI.Resize(0);
    for (int i = 0; i < m_blockMIDI.GetCount(); ++i) {
        const double time = m_blockMIDI[i].GetTime();
        // The end is exclusive, so an event on a boundary belongs to one slice only. Time 1500
        // falls in the slice starting at 1024 and becomes 476 there.
        if (time >= start && time < start + length) {
            const int at = m_sliceMIDI.GetCount();
            m_sliceMIDI.Resize(at + 1);
            m_sliceMIDI[at] = m_blockMIDI[i];
            m_sliceMIDI[at].SetTime(time - start);
        }
    }
    m_sliceView = MIDI::CBufferMIDITarget::ConstView(&m_sliceMIDI);
    DSP::CProcessData block;
    block.inputs = &inputs;
    block.outputs = &outputs;
    block.samplesCount = length;
    block.midiInput = m_sliceMIDI.GetCount() > 0 ? &m_sliceView : nullptr;
    block.midiOutput = midiOutput;
    block.transport = transport;
    block.offline = IsOffline();
    m_processor.Process(block);
}

// Step 0 makes every sample of the stream read the same single zero, so silence of any length
// needs no buffer.
void CAAXPluginAlgo::BindZero(DSP::CAudioStream& stream, int length) noexcept
{
    stream.SetSamples(&m_zeroSample, length, 0, 0);
    stream.SetSilent(true);
}

// Fills the streams in order: main bus from the host's stem channels, then the side chain, then
// zeros. Each stream up to c gets bound, so none keeps a pointer from an earlier block.
void CAAXPluginAlgo::BindInputs(const CAAXContext& context, int start, int length, int sideChainIndex) noexcept
{
    const DSP::IIOConfiguration& configuration = m_processor.GetIOConfiguration();
    const auto& buses = configuration.GetInputBusses();
    const int c = std::min(configuration.GetInputs().GetCount(), static_cast<int>(m_inputStreams.size()));
    // Only a layout with two or more buses is split. With buses of 2 and 1 channels, streams 0 and
    // 1 are main inputs and stream 2 is the side chain; otherwise all c streams are main inputs.
    const int b0 = buses.GetCount() >= 2 ? buses.GetAt(0).GetChannelsCount() : c;
    const int b1 = buses.GetCount() >= 2 ? buses.GetAt(1).GetChannelsCount() : 0;
    auto host = [&context](int channel) {
        return context.inputs != nullptr ? const_cast<float*>(context.inputs[channel]) : nullptr;
    };
    int i = 0;
    for (; i < std::min(c, b0); ++i) {
        // Channels beyond the host's input stem are not looked up in its array; they are bound to
        // zero.
        float* samples = i < m_stemInputs ? host(i) : nullptr;
        if (samples != nullptr) {
            m_inputStreams[static_cast<size_t>(i)].SetSamples(samples, length, start, 1);
            m_inputStreams[static_cast<size_t>(i)].SetSilent(false);
        } else {
            BindZero(m_inputStreams[static_cast<size_t>(i)], length);
        }
    }
    if (m_sideChain && sideChainIndex != 0 && b1 > 0) {
        // The host gives the side chain as one channel, so every stream of the second bus reads
        // the same samples.
        float* samples = host(sideChainIndex);
        for (int k = 0; k < b1 && i < c; ++k, ++i) {
            if (samples != nullptr) {
                m_inputStreams[static_cast<size_t>(i)].SetSamples(samples, length, start, 1);
                m_inputStreams[static_cast<size_t>(i)].SetSilent(false);
            } else {
                BindZero(m_inputStreams[static_cast<size_t>(i)], length);
            }
        }
    }
    for (; i < c; ++i)
        BindZero(m_inputStreams[static_cast<size_t>(i)], length);
}

void CAAXPluginAlgo::BindOutputs(const CAAXContext& context, int start, int length) noexcept
{
    const DSP::IIOConfiguration& configuration = m_processor.GetIOConfiguration();
    const int u = std::min(configuration.GetOutputs().GetCount(), static_cast<int>(m_outputStreams.size()));
    // Streams from w on have no host channel. With 2 covered outputs and 4 streams, streams 2 and
    // 3 write to scratch buffers 0 and 1. Scratch is written from its beginning, not from start,
    // because it holds a single slice.
    const int w = std::min(m_coveredOutputs, u);
    for (int i = 0; i < u; ++i) {
        DSP::CAudioStream& stream = m_outputStreams[static_cast<size_t>(i)];
        float* samples = i < w && context.outputs != nullptr ? context.outputs[i] : nullptr;
        if (samples != nullptr)
            stream.SetSamples(samples, length, start, 1);
        else
            stream.SetSamples(m_scratch[static_cast<size_t>(i < w ? i : i - w)].data(), length, 0, 1);
        // Clears a silent flag that may remain from an earlier slice, as the stream is reused.
        stream.SetSilent(false);
    }
}

void CAAXPluginAlgo::FinishOutputs(const CAAXContext& context, int n) noexcept
{
    if (context.outputs == nullptr)
        return;
    const size_t bytes = sizeof(float) * static_cast<size_t>(n);
    const int u = m_processor.GetIOConfiguration().GetOutputs().GetCount();
    if (u > 0) {
        // Covered host channels the layout does not have are cleared, or they would keep whatever
        // the buffer held. With 1 layout output and 2 covered, channel 1 is zeroed.
        for (int i = u; i < m_coveredOutputs; ++i)
            if (context.outputs[i] != nullptr)
                std::memset(context.outputs[i], 0, bytes);
        return;
    }
    // A layout without outputs lets the host's inputs through.
    for (int i = 0; i < m_coveredOutputs; ++i) {
        float* target = context.outputs[i];
        if (target == nullptr)
            continue;
        // Each output takes the input of the same number; outputs without one become silent.
        const float* source = i < m_stemInputs && context.inputs != nullptr ? context.inputs[i] : nullptr;
        if (source == nullptr)
            std::memset(target, 0, bytes);
        else if (source != target)
            std::memmove(target, source, bytes);
    }
}

} // namespace VeskExt::AAXPlugin
