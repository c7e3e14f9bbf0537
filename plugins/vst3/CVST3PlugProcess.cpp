// The audio path of the plug: one host process call as one or more blocks of the core.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/HostStreamBinding.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/midi/SortEventsByTime.h"
#include "framework/core/core/VeskAssert.h"
#include "plugins/vst3/CVST3Controller.h"
#include "plugins/vst3/CVST3Plug.h"
#include "plugins/vst3/CVST3TransportInfo.h"

namespace VeskExt::VST3Plugin {

using namespace Steinberg;
using namespace Steinberg::Vst;
namespace DSP = Vesk::Audio::DSP;
namespace MIDI = Vesk::Audio::MIDI;

namespace {

// The transport flags that make the context's musical time usable for MIDI output.
constexpr uint32 kMusicalTimeFlags =
    ProcessContext::kPlaying | ProcessContext::kProjectTimeMusicValid | ProcessContext::kTempoValid;
constexpr int kMaxPitchBend = 16383;

int Round(double x)
{
    const double rounded = x + 0.5;
    if (!(rounded > -2147483648.0 && rounded < 2147483647.0))
        return rounded > 0 ? 2147483647 : -2147483647;
    return static_cast<int>(rounded);
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// The host's buses a stream may meet: none without the host's array.
int HostBuses(const AudioBusBuffers* buffers, int32 hostBuses) noexcept
{
    return buffers != nullptr ? hostBuses : 0;
}

// The host's samples that meet a stream: null when its bus is past the host's (a source without
// a bus or on an inactive one is), or when the host brought no such channel.
float* HostChannel(const AudioBusBuffers* buffers, int buses, const CVST3Plug::CStreamSource& source) noexcept
{
    if (source.bus >= buses)
        return nullptr;
    const AudioBusBuffers& host = buffers[source.bus];
    if (host.channelBuffers32 == nullptr || source.channel >= host.numChannels)
        return nullptr;
    return host.channelBuffers32[source.channel];
}

// Points an output the host does not take at its scratch buffer. A view of the whole scratch
// that is still flagged silent holds zeros (every write through the stream drops the flag): it
// is left as it is, so that block after block at rest the core's clearing of it finds nothing to
// do.
void BindScratch(DSP::CAudioStream& stream, std::vector<float>& scratch, int length) noexcept
{
    float* samples = scratch.data();
    if (DSP::ViewsSamples(stream, samples, 0, length, 1) && stream.CAudioStream::IsSilent())
        return;
    stream.SetSamples(samples, length, 0, 1);
}

} // namespace

void CVST3Plug::AppendEvent(const MIDI::CMIDIEvent& event) noexcept
{
    // Beyond the reserved room events are dropped: the audio thread does not allocate.
    const int count = m_blockMIDI.GetCount();
    if (count >= m_blockMIDI.GetAllocated())
        return;
    m_blockMIDI.Resize(count + 1);
    m_blockMIDI[count] = event;
}

void CVST3Plug::AddParameterMIDI(ParamID id, int32 offset, double value, bool& sort) noexcept
{
    const ParamID programs = m_controller->GetFirstProgramChangeId();
    const ParamID controllers = m_controller->GetFirstControllerId();
    if (id < programs || id > m_controller->GetLastId() || !std::isfinite(value))
        return;
    m_scratchEvent = MIDI::CMIDIEvent();
    m_scratchEvent.SetTime(offset);
    m_scratchEvent.SetSize(3);
    unsigned char* bytes = m_scratchEvent.GetMutableData();
    if (id < controllers) {
        const int channel = static_cast<int>(id - programs);
        bytes[0] = static_cast<unsigned char>(0xC0 | channel);
        bytes[1] = static_cast<unsigned char>(Clamp(Round(value * 127.0), 0, 127));
        bytes[2] = 0;
    } else {
        const int index = static_cast<int>(id - controllers);
        const int channel = index / CVST3Controller::kControllersPerChannel;
        const int controller = index % CVST3Controller::kControllersPerChannel;
        if (controller == CVST3Controller::kPitchBendController) {
            const int bend = Clamp(Round(value * kMaxPitchBend), 0, kMaxPitchBend);
            bytes[0] = static_cast<unsigned char>(0xE0 | channel);
            bytes[1] = static_cast<unsigned char>(bend & 0x7F);
            bytes[2] = static_cast<unsigned char>(bend >> 7);
        } else if (controller == CVST3Controller::kChannelPressureController) {
            bytes[0] = static_cast<unsigned char>(0xD0 | channel);
            bytes[1] = static_cast<unsigned char>(Clamp(Round(value * 127.0), 0, 127));
            bytes[2] = 0;
        } else {
            bytes[0] = static_cast<unsigned char>(0xB0 | channel);
            bytes[1] = static_cast<unsigned char>(controller);
            bytes[2] = static_cast<unsigned char>(Clamp(Round(value * 127.0), 0, 127));
        }
    }
    AppendEvent(m_scratchEvent);
    sort = true;
}

void CVST3Plug::ApplyParameterChanges(IParameterChanges& changes, bool& sort) noexcept
{
    const int inputs = m_controller->GetInputCount();
    const int32 count = changes.getParameterCount();
    for (int32 q = 0; q < count; ++q) {
        IParamValueQueue* queue = changes.getParameterData(q);
        if (queue == nullptr)
            continue;
        const ParamID id = queue->getParameterId();
        const int32 points = queue->getPointCount();
        int32 offset = 0;
        ParamValue value = 0.0;
        // Only the block's last value of a core parameter applies.
        if (points > 0 && static_cast<int64>(id) < inputs && queue->getPoint(points - 1, offset, value) == kResultOk)
            m_controller->GetAdapter(static_cast<int>(id)).SetNormalizedFromHost(value);
        if (static_cast<int64>(id) < inputs)
            continue;
        if (id == m_controller->GetFactoryPresetId()) {
            // A program is loaded on the main thread: the timer posts the block's last choice.
            if (points > 0 && queue->getPoint(points - 1, offset, value) == kResultOk && std::isfinite(value)) {
                m_requestedProgram.store(value);
                m_programRequested.store(1);
                GetInternals().Wake();
            }
            continue;
        }
        for (int32 p = 0; p < points; ++p)
            if (queue->getPoint(p, offset, value) == kResultOk)
                AddParameterMIDI(id, offset, value, sort);
    }
}

void CVST3Plug::AddInputEvents(IEventList& events, int32 count) noexcept
{
    MIDI::CMIDIEvent* pieces = m_pieces.data();
    for (int32 i = 0; i < count; ++i) {
        Event e{};
        if (events.getEvent(i, e) != kResultOk)
            continue;
        if (e.type == Event::kDataEvent && (e.data.bytes == nullptr || e.data.size == 0))
            continue;
        const int made = Vesk::Audio::VST3Host::ConvertVST3Event(e, pieces, kMaxPiecesPerEvent);
        for (int k = 0; k < made; ++k) {
            pieces[k].SetTime(e.sampleOffset);
            AppendEvent(pieces[k]);
        }
    }
}

tresult CVST3Plug::process(ProcessData& data)
{
    if (data.symbolicSampleSize != kSample32)
        return kResultOk;
    const int n = std::max(0, data.numSamples);
    Vesk::Audio::Plugin::CAudioPluginInternalsBase& internals = GetInternals();
    FollowOutputAutomation();
    m_blockMIDI.Resize(0);
    bool sort = internals.TakeQueuedMIDIInput(m_blockMIDI, n);
    if (data.inputParameterChanges != nullptr)
        ApplyParameterChanges(*data.inputParameterChanges, sort);
    // A host brings its event list to every block, nearly always empty.
    const int32 events = data.inputEvents != nullptr ? data.inputEvents->getEventCount() : 0;
    if (events > 0)
        AddInputEvents(*data.inputEvents, events);
    if (sort)
        MIDI::SortEventsByTime(m_blockMIDI.GetData(), m_blockMIDI.GetCount());
    const CVST3TransportInfo transport(data.processContext);
    m_midiOutput.SetEventList(data.outputEvents);
    const ProcessContext* context = data.processContext;
    if (context != nullptr && (context->state & kMusicalTimeFlags) == kMusicalTimeFlags && context->tempo != 0.0 &&
        m_sampleRate > 0.0)
        m_midiOutput.SetTimeBase(context->projectTimeMusic, context->tempo / (m_sampleRate * 60.0));
    else
        m_midiOutput.SetTimeBase(0.0, 0.0);
    // A block above the announced maximum runs in slices that fit the scratch buffers.
    for (int start = 0; start < n; start += m_maxBlock)
        ProcessSlice(data, start, std::min(m_maxBlock, n - start), context != nullptr ? &transport : nullptr);
    m_midiOutput.EndSlice();
    m_midiOutput.SetEventList(nullptr);
    if (n > 0)
        FinishOutputs(data);
    OnDSPChanged(n);
    return kResultOk;
}

void CVST3Plug::FollowOutputAutomation() noexcept
{
    if (m_controller == nullptr)
        return;
    const auto& settings = GetInternals().GetMIDIController().GetOutputCCSettings();
    const int outputs = std::min(m_controller->GetOutputCount(), settings.GetCount());
    for (int k = 0; k < outputs; ++k)
        m_controller->GetAdapter(m_controller->GetInputCount() + k).SetAutomated(settings.GetAt(k).IsAutomationEnabled());
}

void CVST3Plug::ProcessSlice(ProcessData& data, int start, int length, const DSP::ITransportInfo* transport) noexcept
{
    DSP::CAudioStreams inputs(m_inputStreams.data(), static_cast<int32_t>(m_inputStreams.size()));
    DSP::CAudioStreams outputs(m_outputStreams.data(), static_cast<int32_t>(m_outputStreams.size()));
    m_sliceMIDI.Resize(0);
    const int count = m_blockMIDI.GetCount();
    const bool last = start + length >= data.numSamples;
    for (int i = 0; i < count; ++i) {
        const double time = m_blockMIDI[i].GetTime();
        // Events before the block go to its first slice, events past its end to its last.
        if ((time >= start || start == 0) && (time < start + length || last)) {
            const int at = m_sliceMIDI.GetCount();
            m_sliceMIDI.Resize(at + 1);
            m_sliceMIDI[at] = m_blockMIDI[i];
            m_sliceMIDI[at].SetTime(std::clamp(time - start, 0.0, static_cast<double>(length - 1)));
        }
    }
    m_sliceView = MIDI::CBufferMIDITarget::ConstView(&m_sliceMIDI);
    DSP::CProcessData block;
    block.inputs = &inputs;
    block.outputs = &outputs;
    block.samplesCount = length;
    block.midiInput = m_sliceMIDI.GetCount() > 0 ? &m_sliceView : nullptr;
    block.midiOutput = &m_midiOutput;
    block.midiReturn = &GetInternals().GetLoopbackMIDI();
    block.transport = transport;
    block.offline = data.processMode == kOffline;
    // Bound after the block's description is written, so that the core finds those writes long
    // done when it copies the description (read back at once, they would stall the copy).
    BindInputs(data, start, length);
    BindOutputs(data, start, length);
    GetCoreProcessor().Process(block);
}

void CVST3Plug::BindInputs(ProcessData& data, int start, int length) noexcept
{
    VESK_ASSERT(m_inputSources.size() == m_inputStreams.size());
    const int buses = HostBuses(data.inputs, data.numInputs);
    DSP::CAudioStream* streams = m_inputStreams.data();
    const size_t count = m_inputStreams.size();
    for (size_t slot = 0; slot < count; ++slot) {
        float* samples = HostChannel(data.inputs, buses, m_inputSources[slot]);
        if (samples != nullptr)
            DSP::BindHostSamples<false>(streams[slot], samples, start, length);
        else
            DSP::BindSilentSample(streams[slot], &m_zeroSample, length);
    }
}

void CVST3Plug::BindOutputs(ProcessData& data, int start, int length) noexcept
{
    VESK_ASSERT(m_outputSources.size() == m_outputStreams.size());
    const int buses = HostBuses(data.outputs, data.numOutputs);
    DSP::CAudioStream* streams = m_outputStreams.data();
    const size_t count = m_outputStreams.size();
    for (size_t slot = 0; slot < count; ++slot) {
        float* samples = HostChannel(data.outputs, buses, m_outputSources[slot]);
        if (samples != nullptr)
            DSP::BindHostSamples<true>(streams[slot], samples, start, length);
        else
            BindScratch(streams[slot], m_scratch[slot], length);
    }
}

void CVST3Plug::FinishOutputs(ProcessData& data) noexcept
{
    if (data.outputs == nullptr)
        return;
    if (m_outputStreams.empty()) {
        PassInputsThrough(data);
        return;
    }
    // What the core does not cover comes back zeroed and flagged silent. Block after block the
    // host's buses are those the core covers: nothing to do but to see it.
    const int buses = static_cast<int>(m_outputBusChannels.size());
    for (int j = 0; j < data.numOutputs; ++j) {
        AudioBusBuffers& out = data.outputs[j];
        const int covered = j < buses ? m_outputBusChannels[static_cast<size_t>(j)] : 0;
        if (out.numChannels > covered && out.channelBuffers32 != nullptr)
            ClearUncovered(out, std::max(0, covered), data.numSamples);
    }
}

void CVST3Plug::PassInputsThrough(ProcessData& data) noexcept
{
    // A core without outputs lets the host's inputs through.
    const auto bytes = sizeof(float) * static_cast<size_t>(data.numSamples);
    for (int j = 0; j < data.numOutputs; ++j) {
        AudioBusBuffers& out = data.outputs[j];
        if (out.channelBuffers32 == nullptr)
            continue;
        const AudioBusBuffers* in = data.inputs != nullptr && j < data.numInputs ? &data.inputs[j] : nullptr;
        const int shared = in != nullptr && in->channelBuffers32 != nullptr ? std::min(in->numChannels, out.numChannels) : 0;
        for (int k = 0; k < out.numChannels; ++k) {
            float* target = out.channelBuffers32[k];
            if (target == nullptr)
                continue;
            const float* source = k < shared ? in->channelBuffers32[k] : nullptr;
            if (source == nullptr)
                std::memset(target, 0, bytes);
            else if (source != target)
                std::memmove(target, source, bytes);
        }
    }
}

void CVST3Plug::ClearUncovered(AudioBusBuffers& out, int covered, int n) noexcept
{
    for (int k = covered; k < out.numChannels; ++k) {
        if (out.channelBuffers32[k] != nullptr)
            std::memset(out.channelBuffers32[k], 0, sizeof(float) * static_cast<size_t>(n));
        if (k < 64)
            out.silenceFlags |= uint64(1) << k;
    }
}

} // namespace VeskExt::VST3Plugin
