/*
 * Runs a block through the plug-in under the processing lock. Changed parameters are queued first,
 * then the block is cut into slices no longer than the prepared size, and for each slice the
 * buffers are mapped, MIDI is turned into events or parameter points, the plug-in is called, and
 * its events, parameter changes and audio are collected before the next slice begins. When the
 * plug-in has no bypass parameter, the host bypasses it by sending the input through a delay line
 * instead. The queues, buffers and context are members shared by these steps, so their order
 * matters.
 */
#include <algorithm>
#include <cmath>

#include "audio/dsp/core/ITransportInfo.h"
#include "audio/pluginhost/vst3/CVST3AudioProcessor.h"
#include "platform/hosttime/HostTime.h"

namespace Vesk::Audio::VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Only the first events of a block are considered.
constexpr int kMaxBlockEvents = 4096;

// A block's event with its time moved into the slice.
class CSliceEvent : public MIDI::IConstMIDIEvent {
public:
    // Keeps a reference to the event, so it must not outlive it; Process uses it only as a
    // temporary during one call.
    CSliceEvent(const MIDI::IConstMIDIEvent& event, double offset) : m_event(event), m_offset(offset) {}
    int GetSize() const override { return m_event.GetSize(); }
    const unsigned char* GetData() const override { return m_event.GetData(); }
    double GetTime() const override { return m_offset; }
    int GetPort() const override { return m_event.GetPort(); }

private:
    const MIDI::IConstMIDIEvent& m_event;
    double m_offset;
};

DSP::IAudioStream* StreamAt(DSP::IAudioStreamVector* streams, int index)
{
    return streams != nullptr && index < streams->GetCount() ? &streams->GetAt(index) : nullptr;
}

} // namespace

// Process is noexcept, so an exception that got past this point would end the program.
void CVST3AudioProcessor::CallPlugin(ProcessData& processData)
{
    try {
        m_processor->process(processData);
    } catch (...) {
        // A throwing plug-in leaves whatever it wrote.
    }
}

// Queues a point at sample 0 for each plug-in parameter whose value differs from the one last
// sent, and tells whether there were any. The queue is emptied even when nothing changed, because
// mapped MIDI controllers add to it later in the block.
bool CVST3AudioProcessor::QueueChangedParameters()
{
    m_inputChanges->Clear();
    // Nothing was stored since the last scan: no value can differ from what was sent.
    const uint64_t changes = m_params.GetChangeCount();
    if (changes == m_scannedChanges)
        return false;
    // The count was taken before the values are read, so a change counted during the scan makes
    // the next block scan again.
    m_scannedChanges = changes;
    bool any = false;
    for (int i = 0; i < m_params.GetPluginCount(); ++i) {
        const double value = m_params.GetNormalized(i);
        double& sent = m_lastSent[static_cast<size_t>(i)];
        if (value == sent || m_params.GetId(i) == static_cast<ParamID>(-1))
            continue;
        sent = value;
        // AddPoint stands on the left so that it still runs once any is true.
        any = m_inputChanges->AddPoint(m_params.GetId(i), 0, value) || any;
    }
    return any;
}

// Calls the plug-in with zero samples and the separate null buffers, which hands over queued
// parameters without rendering audio.
void CVST3AudioProcessor::ProcessParamsOnly(ProcessContext* context)
{
    ProcessData data{};
    data.processMode = m_processMode;
    data.symbolicSampleSize = kSample32;
    data.numSamples = 0;
    data.numInputs = static_cast<int32>(m_nullBuffers[kInput].size());
    data.numOutputs = static_cast<int32>(m_nullBuffers[kOutput].size());
    data.inputs = m_nullBuffers[kInput].data();
    data.outputs = m_nullBuffers[kOutput].data();
    data.inputParameterChanges = m_inputChanges.get();
    data.inputEvents = &m_inputEvents;
    data.processContext = context;
    CallPlugin(data);
}

void CVST3AudioProcessor::Process(const DSP::CProcessData& data) noexcept
{
    m_processedSinceTick.store(true, std::memory_order_release);
    m_processing.Lock();
    m_audioOwnsPlugin.store(true, std::memory_order_release);
    m_processMode = data.offline ? kOffline : kRealtime;
    // Leaving before the scan keeps changed parameters unsent, so the next block that does run
    // picks them up.
    if (!m_processor || !m_prepared.load(std::memory_order_acquire) || data.samplesCount <= 0) {
        m_processing.Unlock();
        return;
    }
    const bool paramsQueued = QueueChangedParameters();
    FillContext(data);
    // The host does the bypassing only without a bypass parameter. While not bypassed, the delay
    // line is still fed, so that switching over finds the recent input already in it.
    if (m_bypassIndex < 0) {
        if (m_bypassed.load(std::memory_order_acquire)) {
            RunHostBypass(data, paramsQueued);
            m_processing.Unlock();
            m_processedSinceTick.store(true, std::memory_order_release);
            return;
        }
        // Without latency the bypassed signal is the input itself: there is no history to keep.
        if (m_delayLength > 0)
            FeedDelay(data, false);
    }
    // The plug-in never gets more than it was prepared for (a slice without a prepared size).
    const int32_t sliceLength = std::min(data.samplesCount, m_maxBlock > 0 ? m_maxBlock : kSliceLength);
    ProcessData processData{};
    processData.processMode = m_processMode;
    processData.symbolicSampleSize = kSample32;
    processData.numInputs = static_cast<int32>(m_buffers[kInput].size());
    processData.numOutputs = static_cast<int32>(m_buffers[kOutput].size());
    processData.inputs = m_buffers[kInput].data();
    processData.outputs = m_buffers[kOutput].data();
    processData.outputParameterChanges = m_outputChanges.get();
    processData.inputEvents = &m_inputEvents;
    processData.outputEvents = &m_outputEvents;
    processData.processContext = &m_context;
    // Only these three are emptied here: m_inputChanges already holds the points of the parameter
    // scan.
    m_outputChanges->Clear();
    m_outputEvents.Clear();
    m_inputEvents.Clear();
    int nextEvent = 0;
    bool changesForSlice = paramsQueued;
    // With a prepared size of 1024, a block of 2500 samples runs as slices of 1024, 1024 and 452.
    for (int32_t start = 0; start < data.samplesCount; start += sliceLength) {
        const int32_t length = std::min(sliceLength, data.samplesCount - start);
        MapInputs(data, start, length);
        MapOutputs(data, start);
        processData.numSamples = length;
        const bool playing = (m_context.state & ProcessContext::kPlaying) != 0 && m_context.tempo != 0.0;
        // The second value is quarter notes per sample: 120 BPM at 48000 Hz gives 120 / 2880000,
        // so 24000 samples make one quarter note. Both are 0 when the transport stands still or
        // has no tempo.
        m_midiTarget.SetTimeBase(playing ? m_context.projectTimeMusic : 0.0,
                                 playing ? m_context.tempo / (m_sampleRate * 60.0) : 0.0);
        if (data.midiInput != nullptr) {
            const int count = std::min(data.midiInput->GetCount(), kMaxBlockEvents);
            // nextEvent carries over between slices, which relies on events sorted by time. With
            // slices of 1024, an event at 1500 stops the first slice's loop and is sent in the
            // second at offset 476.
            for (; nextEvent < count; ++nextEvent) {
                const MIDI::IConstMIDIEvent& event = data.midiInput->GetAt(nextEvent);
                const double offset = event.GetTime() - start;
                if (offset < 0 || offset >= length)
                    break;
                changesForSlice = SendSliceMIDI(CSliceEvent(event, offset)) || changesForSlice;
            }
        }
        processData.inputParameterChanges = changesForSlice ? m_inputChanges.get() : nullptr;
        CallPlugin(processData);
        m_inputEvents.Clear();
        changesForSlice = false;
        m_midiTarget.EndSlice();
        // The outputs are collected before the next call, which reuses the same lists and work
        // buffers.
        DeliverOutputEvents(data, start);
        ApplyOutputParameterChanges();
        CopySliceBack(data, start, length);
        AdvanceContext(length);
    }
    CopyBack(data);
    m_processing.Unlock();
    // Set a second time so that the mark stands even if it was cleared while the block ran.
    m_processedSinceTick.store(true, std::memory_order_release);
}

// Sorts a message by how VST3 takes it: notes, polyphonic pressure and system exclusive data,
// including continuation chunks, go to the event list, while controllers, pitch bend, channel
// pressure and program changes become parameter points. True means that a point was queued, so
// notes return false.
bool CVST3AudioProcessor::SendSliceMIDI(const MIDI::IConstMIDIEvent& event)
{
    const int size = MIDI::ClampMIDISize(event.GetSize());
    const unsigned char* bytes = event.GetData();
    if (size < 1 || bytes == nullptr)
        return false;
    const int status = bytes[0] & 0xF0;
    const int channel = bytes[0] & 0x0F;
    const int d1 = size > 1 ? bytes[1] & 0x7F : 0;
    const int d2 = size > 2 ? bytes[2] & 0x7F : 0;
    // Drops the fraction, so 476.7 becomes 476. The caller has already checked that the time lies
    // inside the slice.
    const auto offset = static_cast<int32>(event.GetTime());
    if (bytes[0] == 0xF0 || bytes[0] < 0x80 || bytes[0] == 0xF7 || status == 0x80 || status == 0x90 || status == 0xA0) {
        (void)m_midiTarget.ReceiveEvent(event);
        return false;
    }
    switch (status) {
    case 0xB0: return SendMappedController(offset, channel, d1, d2 / 127.0);
    // The 14-bit value comes low byte first: data bytes 0 and 64 give 8192, and 8192 / 16383 is
    // just above 0.5.
    case 0xE0: return size >= 3 && SendMappedController(offset, channel, kPitchBend, (d1 | (d2 << 7)) / 16383.0);
    case 0xD0: return SendMappedController(offset, channel, kAfterTouch, d1 / 127.0);
    case 0xC0: return SendProgramChange(offset, channel, d1);
    default: return false;
    }
}

// Asks the plug-in, for each event input bus, which parameter the controller drives, and queues
// the value there. Without a MIDI mapping interface, or when no bus has an assignment, the message
// is dropped.
bool CVST3AudioProcessor::SendMappedController(int32_t offset, int channel, int controller, double value)
{
    if (!m_midiMapping)
        return false;
    bool added = false;
    for (int32 bus = 0; bus < m_busCount[kEvent][kInput]; ++bus) {
        ParamID id = 0;
        if (m_midiMapping->getMidiControllerAssignment(bus, static_cast<int16>(channel), static_cast<CtrlNumber>(controller),
                                                       id) == kResultOk)
            added = m_inputChanges->AddPoint(id, offset, value) || added;
    }
    return added;
}

// Scales the program to the parameter's 0 to 1 range: program 64 with a step count of 127 gives
// about 0.504. A step count of 0 is refused before the division, and so is a program beyond the
// last step.
bool CVST3AudioProcessor::SendProgramChange(int32_t offset, int channel, int program)
{
    const int index = m_programChange[static_cast<size_t>(channel)];
    if (!m_controller || index < 0 || index >= m_params.GetPluginCount())
        return false;
    const ParameterInfo& info = m_params.GetParam(index).GetPluginInfo();
    if ((info.flags & ParameterInfo::kIsProgramChange) == 0 || info.stepCount <= 0 || program > info.stepCount)
        return false;
    return m_inputChanges->AddPoint(info.id, offset, static_cast<double>(program) / info.stepCount);
}

void CVST3AudioProcessor::DeliverOutputEvents(const DSP::CProcessData& data, int32_t sliceStart)
{
    if (data.midiOutput != nullptr) {
        Event event{};
        for (int32 i = 0; i < m_outputEvents.getEventCount(); ++i) {
            if (m_outputEvents.getEvent(i, event) != kResultOk)
                continue;
            // One plug-in event can become several MIDI messages, limited by the size of the
            // m_outputMIDI scratch buffer.
            const int count = ConvertVST3Event(event, m_outputMIDI.data(), static_cast<int>(m_outputMIDI.size()));
            for (int k = 0; k < count; ++k) {
                // The plug-in counts from the start of the slice: offset 10 in the slice starting
                // at 1024 is block time 1034.
                m_outputMIDI[static_cast<size_t>(k)].SetTime(static_cast<double>(event.sampleOffset) + sliceStart);
                (void)data.midiOutput->ReceiveEvent(m_outputMIDI[static_cast<size_t>(k)]);
            }
        }
    }
    // Emptied even without a MIDI output, or the events would pile up from slice to slice.
    m_outputEvents.Clear();
}

// Takes over only the last point of each queue, as the parameter holds one value and not a curve.
// The plug-in reports normalized positions, which the parameter's mapper converts to its own
// units.
void CVST3AudioProcessor::ApplyOutputParameterChanges()
{
    for (int32 q = 0; q < m_outputChanges->getParameterCount(); ++q) {
        IParamValueQueue* queue = m_outputChanges->getParameterData(q);
        const int32 points = queue != nullptr ? queue->getPointCount() : 0;
        if (points < 1)
            continue;
        const int index = m_params.FindIndex(queue->getParameterId());
        int32 offset = 0;
        ParamValue value = 0.0;
        if (index < 0 || index >= m_params.GetCount() || queue->getPoint(points - 1, offset, value) != kResultOk)
            continue;
        CVST3HostParamAdapter& param = m_params.GetParam(index);
        param.SetValue(param.GetInfo().GetPositionMapper()->PositionToValue(value));
    }
    m_outputChanges->Clear();
}

// Parameter changes still reach the plug-in while it is bypassed, so its settings are current when
// it is switched back in.
void CVST3AudioProcessor::RunHostBypass(const DSP::CProcessData& data, bool paramsQueued)
{
    FeedDelay(data, true);
    if (data.midiOutput != nullptr && data.midiInput != nullptr)
        (void)data.midiOutput->ReceiveEvents(*data.midiInput);
    if (paramsQueued)
        ProcessParamsOnly(&m_context);
}

// Runs each channel through a ring buffer, which delays it by the length of its line; an empty
// line passes the sample straight on. With toOutputs false only the history is updated.
void CVST3AudioProcessor::FeedDelay(const DSP::CProcessData& data, bool toOutputs)
{
    for (size_t k = 0; k < m_delay.size(); ++k) {
        DSP::IAudioStream* in = StreamAt(data.inputs, static_cast<int>(k));
        DSP::IAudioStream* out = toOutputs ? StreamAt(data.outputs, static_cast<int>(k)) : nullptr;
        // A missing or silent input is fed as zeros, so old samples still move out of the line.
        const float* source = in != nullptr && !in->IsSilent() ? in->GetSamples() : nullptr;
        const int32_t stride = in != nullptr ? in->GetStride() : 0;
        float* target = out != nullptr ? out->GetSamplesForWriting() : nullptr;
        const int32_t outStride = out != nullptr ? out->GetStride() : 0;
        std::vector<float>& line = m_delay[k];
        size_t position = m_delayPosition;
        for (int32_t s = 0; s < data.samplesCount; ++s) {
            const float sample = source != nullptr ? source[static_cast<size_t>(s) * stride] : 0.0f;
            float delayed = sample;
            if (!line.empty()) {
                // The old sample is read before the new one takes its place, which makes the delay
                // exactly one trip round the line.
                delayed = line[position];
                line[position] = sample;
                position = (position + 1) % line.size();
            }
            if (target != nullptr && outStride > 0)
                target[static_cast<size_t>(s) * outStride] = delayed;
        }
    }
    // Channels share one position, so each starts from the same value and it moves once, after all
    // of them. With a length of 3, position 2 and 4 samples lead to 6 % 3 = 0.
    if (m_delayLength > 0)
        m_delayPosition = (m_delayPosition + static_cast<size_t>(data.samplesCount)) % static_cast<size_t>(m_delayLength);
}

} // namespace Vesk::Audio::VST3Host
