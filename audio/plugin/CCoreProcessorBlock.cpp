// One block of the core processor.
#include <algorithm>
#include <cmath>

#include "audio/dsp/core/AudioStreamUtilities.h"
#include "audio/dsp/core/CAudioStreams.h"
#include "audio/midi/SortEventsByTime.h"
#include "audio/plugin/CCoreProcessor.h"

namespace Vesk::Audio::Plugin {

void CCoreProcessor::Process(const DSP::CProcessData& data) noexcept
{
    // The steps a block may need are asked for with a load each; the ones with nothing to do
    // (no loop-back MIDI, no MIDI control, the caller's own stream layout, no output refresh due,
    // no property change) cost no call.
    const int32_t n = data.samplesCount;
    m_internals.BeginProcessingBlock();
    DSP::CProcessData block = data;
    if (data.midiReturn == nullptr) {
        block.midiReturn = &m_internals.GetLoopbackMIDI();
        if (m_internals.HasLoopbackMIDI())
            MergeLoopbackMIDI(data, block);
    }
    CMIDIControl* control = m_internals.GetMIDIControl();
    if (block.midiInput != nullptr && control != nullptr)
        ApplyMIDIControl(block, *control);
    const bool passesMIDI = m_midiThrough && HasMIDIToPass(data, control);
    if (passesMIDI) {
        m_throughOutput.Clear();
        block.midiOutput = &m_throughOutput;
    }
    m_internals.AdvanceTimers(n);
    DSP::CFilterBypassManager& bypass = m_internals.GetBypassManager();
    // The bypass manager (and the DSP core behind it) hear of the switch, not of every block.
    // The parameter is held by value, so its value is read without a virtual call.
    const int bypassed = m_inputParams.GetVector()[0].CMTLentInfoParam::GetCurrentValue() > 0.5 ? 1 : 0;
    if (bypassed != m_bypassSent) {
        bypass.SetBypassed(bypassed != 0);
        m_bypassSent = bypassed;
    }
    const int inputs = data.inputs != nullptr ? data.inputs->GetCount() : 0;
    const bool silent = IsInputSilent(data, inputs);
    block.reservedValue = m_internals.IsConnected() ? 1 : 0;
    // A caller that brings exactly the DSP core's streams hands them over as they are; one that
    // brings the same streams as the last block keeps the maps built then.
    if (data.inputs != nullptr && inputs != m_inputsMap.GetCount()) {
        block.inputs = &m_inputsMap;
        if (m_inputsShape.Update(data.inputs, inputs, n))
            MapInputs(data, inputs);
    }
    if (data.outputs != nullptr) {
        const int outputs = data.outputs->GetCount();
        if (outputs != m_outputsMap.GetCount()) {
            block.outputs = &m_outputsMap;
            if (m_outputsShape.Update(data.outputs, outputs, n))
                MapOutputs(data, outputs);
        }
    }
    const DSP::IConstFilterPropertiesVariations* properties = m_internals.TryGetBlockInputProperties(n);
    if (data.variations == nullptr)
        block.variations = properties;
    if (silent)
        (void)bypass.ProcessIfNeeded(block);
    else
        bypass.Process(block);
    if (passesMIDI)
        PassMIDIThrough(data, control);
    m_internals.AdvanceOutputSyncAndTimers(n);
    if (properties != nullptr)
        m_internals.CommitBlockInputProperties();
    if (m_internals.HasPersistentState())
        m_internals.TryRefreshDSPState();
    if (data.midiOutput != nullptr && control != nullptr)
        EmitMIDI(*data.midiOutput, *control);
    if (m_internals.TakeDueOutputSync())
        SyncBlockOutputs(data.midiOutput);
    if (m_midiEvents.GetCount() > 0)
        m_midiEvents.Resize(0);
    m_internals.EndProcessingBlock(n);
}

void CCoreProcessor::MergeLoopbackMIDI(const DSP::CProcessData& data, DSP::CProcessData& block) noexcept
{
    if (!m_internals.PullLoopbackMIDI(m_midiEvents, data.samplesCount))
        return;
    // The block's own events follow the loopback ones; the stable sort keeps that order among
    // events of equal time.
    if (data.midiInput != nullptr) {
        const int start = m_midiEvents.GetCount();
        const int count = data.midiInput->GetCount();
        m_midiEvents.Resize(start + count);
        for (int i = 0; i < count; ++i)
            m_midiEvents[start + i].Assign(data.midiInput->GetAt(i));
    }
    MIDI::SortEventsByTime(m_midiEvents.GetData(), m_midiEvents.GetCount());
    m_midiEventsView = MIDI::CBufferMIDITarget::ConstView(&m_midiEvents);
    block.midiInput = &m_midiEventsView;
}

void CCoreProcessor::ApplyMIDIControl(const DSP::CProcessData& block, CMIDIControl& control) noexcept
{
    m_scratchEvent = MIDI::CMIDIEvent();
    bool handled = false;
    for (int i = 0; i < block.midiInput->GetCount(); ++i)
        handled = control.HandleMIDIInputEvent(block.midiInput->GetAt(i), m_scratchEvent) || handled;
    if (handled)
        m_internals.GetMIDIController().GetLastMessage().ReceiveEvent(m_scratchEvent, true);
    // A program change or a preset step waits for the preset timer, which may only be watching
    // the host: it runs at its next tick.
    if (control.HasPresetWork())
        m_internals.Wake();
}

namespace {

// Whether a stream holds no sample above the threshold, its first sample asked before the rest
// (sound is found there). A plain buffer, the usual layout, is read in one call; others as any
// stream.
template <class Stream>
bool IsQuiet(const Stream& stream, float threshold) noexcept
{
    if (stream.IsSilent())
        return true;
    const int32_t samples = stream.GetSamplesCount();
    const float* plain = samples > 0 ? stream.GetPlainSamples(samples) : nullptr;
    if (plain == nullptr)
        return DSP::IsStreamSilent(stream, threshold);
    return !(std::fabs(plain[0]) > threshold) && DSP::AreSamplesSilent(plain, samples, threshold);
}

} // namespace

bool CCoreProcessor::AreInputsSilent(const DSP::CProcessData& data, int count) noexcept
{
    // The views of a host adapter's own block are asked without the interface.
    if (const DSP::CAudioStream* views = DSP::CAudioStreams::ViewsOf(*data.inputs)) {
        for (int i = 0; i < count; ++i)
            if (!IsQuiet(views[i], kSilenceThreshold))
                return false;
        return true;
    }
    for (int i = 0; i < count; ++i)
        if (!IsQuiet(data.inputs->GetAt(i), kSilenceThreshold))
            return false;
    return true;
}

void CCoreProcessor::MapInputs(const DSP::CProcessData& data, int count) noexcept
{
    const int k = std::min(m_inputsMap.GetCount(), count);
    m_emptyInputs.SetCount(m_inputsMap.GetCount());
    m_emptyInputs.SetSamplesCount(data.samplesCount);
    for (int i = 0; i < m_inputsMap.GetCount(); ++i) {
        if (i < k)
            m_inputsMap.SetItem(i, data.inputs, i);
        else
            m_inputsMap.SetItem(i, &m_emptyInputs, i - k);
    }
}

void CCoreProcessor::MapOutputs(const DSP::CProcessData& data, int count) noexcept
{
    auto& scratch = m_scratchOutputs.GetVector();
    for (int i = 0; i < scratch.GetCount(); ++i)
        scratch[i].Resize(data.samplesCount);
    const int k = std::min(m_outputsMap.GetCount(), count);
    for (int i = 0; i < m_outputsMap.GetCount(); ++i) {
        if (i < k)
            m_outputsMap.SetItem(i, data.outputs, i);
        else
            m_outputsMap.SetItem(i, &m_scratchOutputs, i - k);
    }
}

bool CCoreProcessor::HasMIDIToPass(const DSP::CProcessData& data, const CMIDIControl* control) const noexcept
{
    if (data.midiInput == nullptr || data.midiOutput == nullptr)
        return false;
    for (int i = 0; i < data.midiInput->GetCount(); ++i)
        if (control == nullptr || !control->Takes(data.midiInput->GetAt(i)))
            return true;
    return false;
}

namespace {

bool IsSameEvent(const MIDI::IConstMIDIEvent& a, const MIDI::IConstMIDIEvent& b) noexcept
{
    const int size = a.GetSize();
    if (size != b.GetSize() || a.GetTime() != b.GetTime())
        return false;
    const unsigned char* x = a.GetData();
    const unsigned char* y = b.GetData();
    for (int i = 0; i < size; ++i)
        if (x[i] != y[i])
            return false;
    return true;
}

} // namespace

bool CCoreProcessor::TakeSentByDSP(const MIDI::IConstMIDIEvent& event, int dspEvents) noexcept
{
    for (int i = 0; i < dspEvents; ++i) {
        if (m_sentMatched[static_cast<size_t>(i)] == 0 && IsSameEvent(m_throughOutput.GetAt(i), event)) {
            m_sentMatched[static_cast<size_t>(i)] = 1;
            return true;
        }
    }
    return false;
}

void CCoreProcessor::PassMIDIThrough(const DSP::CProcessData& data, const CMIDIControl* control) noexcept
{
    // Only the caller's own events pass (the loop-back events are the DSP core's), and none that the
    // DSP core sent on itself (the same bytes at the same time): a core that echoes its input is
    // not heard twice.
    const int dspEvents = std::min(m_throughOutput.GetCount(), static_cast<int>(m_sentMatched.size()));
    std::fill(m_sentMatched.begin(), m_sentMatched.begin() + dspEvents, 0);
    for (int i = 0; i < data.midiInput->GetCount(); ++i) {
        const MIDI::IConstMIDIEvent& event = data.midiInput->GetAt(i);
        if ((control == nullptr || !control->Takes(event)) && !TakeSentByDSP(event, dspEvents))
            (void)m_throughOutput.ReceiveEvent(event);
    }
    m_throughOutput.SortByTime();
    (void)data.midiOutput->ReceiveEvents(m_throughOutput.GetEvents());
    m_throughOutput.Clear();
}

void CCoreProcessor::EmitPresetMIDI(MIDI::IMIDITarget& target, CMIDIControl& control) noexcept
{
    // Bank select MSB, bank select LSB, then program changes.
    for (int kind = 0; kind < 3; ++kind)
        for (int iteration = 0; control.GetPresetMIDIOutputEvent(kind, m_scratchEvent, iteration); ++iteration)
            (void)target.ReceiveEvent(m_scratchEvent);
}

} // namespace Vesk::Audio::Plugin
