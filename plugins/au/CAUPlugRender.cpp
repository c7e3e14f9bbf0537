// The audio and MIDI path of the plug: one render cycle as one block of the core, however many
// output buses the host pulls in it.
#include <algorithm>
#include <cstring>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/midi/SortEventsByTime.h"
#include "plugins/au/CAUMIDITarget.h"
#include "plugins/au/CAUPlug.h"
#include "plugins/au/CAUTransportInfo.h"

namespace VeskExt::AUPlugin {

namespace AU = Vesk::Platform::AU;
using AU::AudioUnitPropertyID;
using AU::OSStatus;
namespace DSP = Vesk::Audio::DSP;
namespace MIDI = Vesk::Audio::MIDI;

namespace {

// The number of bytes each event holds when HandleSysEx cuts a long message into events.
constexpr int kSysExPiece = 4;

} // namespace

// The first call with a new sample time binds the streams and runs the core, which fills all
// output buses. Further calls with the same sample time, for other buses, go straight to
// FinishRequestedBus.
OSStatus CAUPlug::RenderBus(AU::AudioUnitRenderActionFlags& flags, const AU::AudioTimeStamp& timeStamp, uint32_t bus,
                            uint32_t frames)
{
    // A new render cycle (a NaN never equals): the core runs once for all buses.
    if (!(timeStamp.mSampleTime == GetCurrentRenderTime().mSampleTime)) {
        // Comes first because BindOutputs, PassThrough and ProcessBlock read the time back through
        // GetCurrentRenderTime.
        SetCurrentRenderTime(timeStamp);
        // Kept because the input pulls of this cycle start from the host's own flags.
        m_cycleFlags = flags;
        if (m_midiProcessor) {
            BindMIDIProcessorStreams(frames);
        } else {
            BindInputs(timeStamp, frames);
            BindOutputs(bus, frames);
        }
        ProcessBlock(flags, frames);
        // Runs after the core and copies only when the core has no output streams, so it cannot
        // overwrite processed audio.
        if (!m_midiProcessor)
            PassThrough(bus, frames);
    }
    FinishRequestedBus(flags, bus, frames);
    return AU::noErr;
}

// All silent streams share the one zero sample, so this costs no clearing of memory, however large
// frames is. Only input streams are bound this way: a write through such a stream would change the
// shared sample.
void CAUPlug::BindSilence(DSP::CAudioStream& stream, uint32_t frames)
{
    // One zero sample read with stride 0, flagged silent so that the core can skip it.
    stream.SetSamples(m_zeroSample, static_cast<int32_t>(frames), 0, 0);
    stream.SetSilent(true);
}

// Gives an output stream memory of its own when the host has none for that channel. The scratch of
// the slot must hold at least frames samples, as the stream steps through it with stride 1.
void CAUPlug::BindScratch(size_t slot, uint32_t frames)
{
    m_outputStreams[slot].SetSamples(m_scratch[slot].data(), static_cast<int32_t>(frames), 0, 1);
    m_outputStreams[slot].SetSilent(false);
}

// A MIDI processor pulls no host input and writes to no host buffer here. Its inputs are silence,
// and each output has stride 0, so that all samples of the block land on the first one of the
// slot's scratch.
void CAUPlug::BindMIDIProcessorStreams(uint32_t frames)
{
    for (DSP::CAudioStream& stream : m_inputStreams)
        BindSilence(stream, frames);
    for (size_t slot = 0; slot < m_outputStreams.size(); ++slot) {
        // The audio of a MIDI processor is discarded.
        m_outputStreams[slot].SetSamples(m_scratch[slot].data(), static_cast<int32_t>(frames), 0, 0);
        m_outputStreams[slot].SetSilent(false);
    }
}

// Fills the core's flat list of input streams from the host's buses, in bus order. Each bus takes
// as many slots as the core expects of it, whatever the host delivers. With buses of 2 and 1
// channels, bus 0 owns slots 0 and 1 and bus 1 owns slot 2; if bus 0 delivers one channel, slot 1
// becomes silence and bus 1 still starts at slot 2.
void CAUPlug::BindInputs(const AU::AudioTimeStamp& timeStamp, uint32_t frames)
{
    size_t slot = 0;
    // The host may have fewer buses than the core describes; the streams of the others are
    // silenced after the loop.
    const size_t buses = std::min<size_t>(m_inputBusChannels.size(), GetBusCount(AU::kAudioUnitScope_Input));
    for (size_t i = 0; i < buses; ++i) {
        const int channels = m_inputBusChannels[i];
        AU::CAUElement& element = Input(static_cast<AudioUnitElement>(i));
        // A fresh copy for each bus, so that a silence flag set by one pull does not carry over to
        // the next bus.
        AU::AudioUnitRenderActionFlags flags = m_cycleFlags;
        const bool pulled =
            element.HasInput() && element.PullInput(flags, timeStamp, static_cast<AudioUnitElement>(i), frames) == AU::noErr;
        const bool silent = (flags & AU::kAudioUnitRenderAction_OutputIsSilence) != 0;
        // Counts the channels of this bus that have a stream; slot counts across all buses.
        int bound = 0;
        if (pulled) {
            const AU::AudioBufferList& list = element.GetBufferList();
            for (uint32_t b = 0; b < list.mNumberBuffers && bound < channels; ++b) {
                const AU::AudioBuffer& buffer = list.mBuffers[b];
                // An interleaved buffer feeds several streams: with 2 channels, the first stream
                // starts at sample 0 and the second at sample 1, both with stride 2. A channel
                // count of 0 is taken as 1, as the loop below would otherwise bind nothing.
                const auto stride = static_cast<int32_t>(std::max<uint32_t>(1, buffer.mNumberChannels));
                for (int32_t k = 0; k < stride && bound < channels && slot < m_inputStreams.size(); ++k, ++bound, ++slot) {
                    if (buffer.mData == nullptr) {
                        // A channel without memory still uses up its slot, so the channels after
                        // it keep their places.
                        BindSilence(m_inputStreams[slot], frames);
                        continue;
                    }
                    m_inputStreams[slot].SetSamples(static_cast<float*>(buffer.mData), static_cast<int32_t>(frames), k, stride);
                    m_inputStreams[slot].SetSilent(silent);
                }
            }
        }
        // Covers a bus that is not connected, whose pull failed, or that gave too few channels:
        // the rest of its slots must be bound, or they would still point at buffers of an earlier
        // cycle.
        for (; bound < channels && slot < m_inputStreams.size(); ++bound, ++slot)
            BindSilence(m_inputStreams[slot], frames);
    }
    for (; slot < m_inputStreams.size(); ++slot)
        BindSilence(m_inputStreams[slot], frames);
}

// Lays out the output streams by the same slot rule as BindInputs, but points them at the host's
// own buffers, so the core writes its result in place and no copy follows. A channel without host
// memory goes to scratch, since the core writes to every stream.
void CAUPlug::BindOutputs(uint32_t bus, uint32_t frames)
{
    size_t slot = 0;
    const size_t buses = std::min<size_t>(m_outputBusChannels.size(), GetBusCount(AU::kAudioUnitScope_Output));
    for (size_t j = 0; j < buses; ++j) {
        const int channels = m_outputBusChannels[j];
        AU::CAUElement& element = Output(static_cast<AudioUnitElement>(j));
        // The requested bus is used with the buffers it already has. The others are prepared here,
        // because the core fills them in this same run, and are marked with the time of this
        // cycle.
        if (j != bus) {
            (void)element.PrepareBuffer(frames);
            element.MarkRendered(GetCurrentRenderTime().mSampleTime);
        }
        const AU::AudioBufferList& list = element.GetBufferList();
        int bound = 0;
        for (uint32_t b = 0; b < list.mNumberBuffers && bound < channels; ++b) {
            const AU::AudioBuffer& buffer = list.mBuffers[b];
            const auto stride = static_cast<int32_t>(std::max<uint32_t>(1, buffer.mNumberChannels));
            for (int32_t k = 0; k < stride && bound < channels && slot < m_outputStreams.size(); ++k, ++bound, ++slot) {
                if (buffer.mData == nullptr) {
                    BindScratch(slot, frames);
                    continue;
                }
                m_outputStreams[slot].SetSamples(static_cast<float*>(buffer.mData), static_cast<int32_t>(frames), k, stride);
                m_outputStreams[slot].SetSilent(false);
            }
        }
        for (; bound < channels && slot < m_outputStreams.size(); ++bound, ++slot)
            BindScratch(slot, frames);
    }
    // Streams of buses the host does not have still need writable memory.
    for (; slot < m_outputStreams.size(); ++slot)
        BindScratch(slot, frames);
}

// Copies input bus 0 to output bus 0 for a core without output streams. Nothing is copied unless
// the input is connected and both sides have the same number of channels.
void CAUPlug::PassThrough(uint32_t bus, uint32_t frames)
{
    if (!m_outputStreams.empty() || GetBusCount(AU::kAudioUnitScope_Input) == 0)
        return;
    AU::CAUElement& input = Input(0);
    AU::CAUElement& output = Output(0);
    if (!input.HasInput() || input.GetChannels() != output.GetChannels())
        return;
    // Output 0 is the target even when the host asked for another bus; it then has to be prepared
    // first.
    if (bus != 0) {
        (void)output.PrepareBuffer(frames);
        output.MarkRendered(GetCurrentRenderTime().mSampleTime);
    }
    // BindInputs pulls only the buses the core describes, so input 0 may not have been pulled in
    // this cycle.
    if (!input.HasBufferList()) {
        AU::AudioUnitRenderActionFlags flags = m_cycleFlags;
        if (input.PullInput(flags, GetCurrentRenderTime(), 0, frames) != AU::noErr)
            return;
    }
    const AU::AudioBufferList& from = input.GetBufferList();
    AU::AudioBufferList& to = output.GetBufferList();
    for (uint32_t b = 0; b < to.mNumberBuffers && from.mNumberBuffers > 0; ++b) {
        // When the input has fewer buffers than the output, its last one is repeated: from 1
        // buffer to 2, both targets receive buffer 0.
        const AU::AudioBuffer& source = from.mBuffers[std::min(b, from.mNumberBuffers - 1)];
        AU::AudioBuffer& target = to.mBuffers[b];
        // Equal pointers mean that input and output share memory and the audio is already in
        // place. The smaller byte size limits the copy, so it passes the end of neither buffer.
        if (source.mData != nullptr && target.mData != nullptr && source.mData != target.mData)
            std::memcpy(target.mData, source.mData, std::min(source.mDataByteSize, target.mDataByteSize));
    }
}

// Runs for every bus call, also those that found the cycle already processed. A bus the core fills
// loses the silence flag; a bus beyond the core's is zeroed and flagged silent. When the core has
// no output buses neither case applies, which leaves the result of PassThrough alone.
void CAUPlug::FinishRequestedBus(AU::AudioUnitRenderActionFlags& flags, uint32_t bus, uint32_t frames)
{
    AU::CAUElement& element = Output(bus);
    const size_t buses = m_outputBusChannels.size();
    if (bus < buses) {
        flags &= ~AU::kAudioUnitRenderAction_OutputIsSilence;
        element.ZeroBuffers(frames, static_cast<uint32_t>(m_outputBusChannels[bus]));
    } else if (buses > 0) {
        element.ZeroBuffers(frames);
        flags |= AU::kAudioUnitRenderAction_OutputIsSilence;
    }
}

void CAUPlug::AppendEvent(const MIDI::CMIDIEvent& event)
{
    // Beyond the reserved room events are dropped: the render thread does not allocate.
    const int count = m_blockMIDI.GetCount();
    if (count >= m_blockMIDI.GetAllocated())
        return;
    m_blockMIDI.Resize(count + 1);
    m_blockMIDI[count] = event;
}

// Joins status and channel into one byte, so status must have its low four bits clear: 0x90 on
// channel 2 gives 0x92. The event has three bytes whatever the message; it waits in the block's
// list until the next ProcessBlock.
OSStatus CAUPlug::HandleMidiEvent(uint8_t status, uint8_t channel, uint8_t data1, uint8_t data2, uint32_t startFrame)
{
    m_shortEvent = MIDI::CMIDIEvent();
    m_shortEvent.SetSize(3);
    unsigned char* bytes = m_shortEvent.GetMutableData();
    bytes[0] = static_cast<unsigned char>(status | channel);
    bytes[1] = data1;
    bytes[2] = data2;
    m_shortEvent.SetTime(startFrame);
    AppendEvent(m_shortEvent);
    return AU::noErr;
}

// A message of 6 bytes becomes two events: bytes 0 to 3, then bytes 4 and 5 followed by two zeros.
// All pieces get time 0 and are appended in order. If the list fills up on the way, the remaining
// pieces are dropped.
OSStatus CAUPlug::HandleSysEx(const uint8_t* data, uint32_t length)
{
    if (data == nullptr)
        return AU::noErr;
    for (uint32_t at = 0; at < length; at += kSysExPiece) {
        m_sysexEvent = MIDI::CMIDIEvent();
        m_sysexEvent.SetSize(kSysExPiece);
        unsigned char* bytes = m_sysexEvent.GetMutableData();
        for (uint32_t k = 0; k < kSysExPiece; ++k)
            bytes[k] = at + k < length ? data[at + k] : 0;
        m_sysexEvent.SetTime(0);
        AppendEvent(m_sysexEvent);
    }
    return AU::noErr;
}

// Gathers the block's MIDI, hands the core everything through one CProcessData and then empties
// the list. The block points at locals of this call, so they are valid only until Process returns.
// An exception leaving the core would end the process, as the method is noexcept.
void CAUPlug::ProcessBlock(AU::AudioUnitRenderActionFlags&, uint32_t frames) noexcept
{
    Vesk::Audio::Plugin::CAudioPluginInternalsBase& internals = GetInternals();
    const auto n = static_cast<int>(frames);
    (void)internals.TakeQueuedMIDIInput(m_blockMIDI, n);
    // The list joins events of the host's calls with those queued in the internals, so together
    // they need not be in time order.
    if (m_blockMIDI.GetCount() > 1)
        MIDI::SortEventsByTime(m_blockMIDI.GetData(), m_blockMIDI.GetCount());
    m_blockView = MIDI::CBufferMIDITarget::ConstView(&m_blockMIDI);
    DSP::CAudioStreams inputs(m_inputStreams.data(), static_cast<int32_t>(m_inputStreams.size()));
    DSP::CAudioStreams outputs(m_outputStreams.data(), static_cast<int32_t>(m_outputStreams.size()));
    const CAUTransportInfo transport(GetHostCallbacks(), GetSampleRate(), GetCurrentRenderTime());
    CAUMIDITarget midiOutput(m_midiOut, GetCurrentRenderTime());
    DSP::CProcessData block;
    block.inputs = &inputs;
    block.outputs = &outputs;
    block.samplesCount = n;
    // A block without events gives the core a null input instead of an empty one.
    block.midiInput = m_blockMIDI.GetCount() > 0 ? &m_blockView : nullptr;
    block.midiOutput = &midiOutput;
    block.midiReturn = &internals.GetLoopbackMIDI();
    block.transport = &transport;
    block.offline = m_offline;
    GetCoreProcessor().Process(block);
    // Only after Process, because the view the core reads refers to this list. Without it the
    // events would be played again in the next block.
    m_blockMIDI.Resize(0);
    ReadLatencyAndTail();
}

// Runs after each block, as processing may change both values. The tail is only stored, while a
// changed latency is also announced to the host.
void CAUPlug::ReadLatencyAndTail()
{
    m_tail = GetCoreProcessor().GetTailSize();
    const int latency = GetCoreProcessor().GetLatency();
    if (latency != m_latency) {
        // Stored before the notice, so a listener that reads the latency back gets the new one.
        m_latency = latency;
        PropertyChanged(AU::kAudioUnitProperty_Latency, AU::kAudioUnitScope_Global, 0);
    }
}

} // namespace VeskExt::AUPlugin
