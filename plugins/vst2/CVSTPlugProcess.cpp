// The audio path of the plug: the host's MIDI, one processReplacing call as one block of the
// core, suspend and resume, and the timer that tells the host what the audio thread found.
#include <algorithm>
#include <cstring>

#include "audio/dsp/core/CAudioStreams.h"
#include "audio/dsp/core/HostStreamBinding.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/midi/SortEventsByTime.h"
#include "plugins/vst2/CVSTPlug.h"
#include "plugins/vst2/CVSTTransportInfo.h"

namespace VeskExt::VSTPlugin {

using namespace Vesk::Platform::Vst2;
namespace DSP = Vesk::Audio::DSP;
namespace MIDI = Vesk::Audio::MIDI;

namespace {
constexpr int kSysExPiece = 4;
} // namespace

void CVSTPlug::AppendEvent(const MIDI::CMIDIEvent& event) noexcept
{
    // Beyond the reserved room events are dropped: the audio thread does not allocate.
    const int count = m_midiInput.GetCount();
    if (count >= m_midiInput.GetAllocated())
        return;
    m_midiInput.Resize(count + 1);
    m_midiInput[count] = event;
}

VstIntPtr CVSTPlug::ProcessEvents(VstEvents* events)
{
    if (events == nullptr || events->numEvents <= 0)
        return 1;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const VstEvent* event = events->events[i];
        if (event == nullptr)
            continue;
        const double time = std::max(event->deltaFrames, 0);
        if (event->type == kVstMidiType) {
            const auto* midi = reinterpret_cast<const VstMidiEvent*>(event);
            m_scratchEvent.SetSize(3);
            std::memcpy(m_scratchEvent.GetMutableData(), midi->midiData, 4);
            m_scratchEvent.SetTime(time);
            AppendEvent(m_scratchEvent);
        } else if (event->type == kVstSysExType) {
            const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*>(event);
            const auto* dump = reinterpret_cast<const unsigned char*>(sysex->sysexDump);
            if (dump == nullptr || sysex->dumpBytes <= 0)
                continue;
            for (int32_t at = 0; at < sysex->dumpBytes && m_midiInput.GetCount() < m_midiInput.GetAllocated();
                 at += kSysExPiece) {
                unsigned char* bytes = m_scratchEvent.GetMutableData();
                std::memset(bytes, 0, kSysExPiece);
                std::memcpy(bytes, dump + at, static_cast<size_t>(std::min(kSysExPiece, sysex->dumpBytes - at)));
                m_scratchEvent.SetSize(kSysExPiece);
                m_scratchEvent.SetTime(time);
                AppendEvent(m_scratchEvent);
            }
        }
    }
    return 1;
}

void CVSTPlug::BindStreams(float** inputs, float** outputs, int32_t frames, int32_t coreInputs, int32_t coreOutputs) noexcept
{
    const int32_t listed = std::min(coreInputs, static_cast<int32_t>(m_inputStreams.size()));
    const int32_t bound = inputs != nullptr ? std::min(m_activeInputs, listed) : 0;
    for (int32_t i = 0; i < listed; ++i) {
        DSP::CAudioStream& stream = m_inputStreams[static_cast<size_t>(i)];
        if (i < bound && inputs[i] != nullptr)
            DSP::BindHostSamples<false>(stream, inputs[i], 0, frames);
        else
            DSP::BindSilentSample(stream, &m_zeroSample, frames);
    }
    // An output the core left cleared stays flagged silent while the host leaves it so: block
    // after block at rest the core finds nothing to clear.
    const int32_t writable = outputs != nullptr ? std::min(coreOutputs, m_activeOutputs) : 0;
    for (int32_t i = 0; i < writable && i < static_cast<int32_t>(m_outputStreams.size()); ++i) {
        DSP::CAudioStream& stream = m_outputStreams[static_cast<size_t>(i)];
        if (outputs[i] != nullptr)
            DSP::BindHostSamples<true>(stream, outputs[i], 0, frames);
        else
            stream.SetSamples(nullptr, frames, 0, 1);
    }
}

void CVSTPlug::ProcessReplacing(float** inputs, float** outputs, int32_t frames)
{
    if (frames <= 0)
        return;
    auto& internals = GetInternals();
    if (!m_prepared) {
        // Not resumed yet: nothing to run the core for.
        for (int32_t i = 0; outputs != nullptr && i < GetEffect()->numOutputs; ++i)
            if (outputs[i] != nullptr)
                std::memset(outputs[i], 0, sizeof(float) * static_cast<size_t>(frames));
        m_midiInput.Resize(0);
        return;
    }
    const bool offline = CallHost(audioMasterGetCurrentProcessLevel) == kVstProcessLevelOffline;
    if (internals.TakeQueuedMIDIInput(m_midiInput, frames) || m_midiInput.GetCount() > 1)
        MIDI::SortEventsByTime(m_midiInput.GetData(), m_midiInput.GetCount());
    const auto& configuration = internals.GetDSPCore()->GetCurrentIOConfiguration();
    const int32_t coreInputs = configuration.GetInputs().GetCount();
    const int32_t coreOutputs = configuration.GetOutputs().GetCount();
    BindStreams(inputs, outputs, frames, coreInputs, coreOutputs);
    const int32_t listedInputs = std::min(coreInputs, static_cast<int32_t>(m_inputStreams.size()));
    int32_t writable = outputs != nullptr ? std::min(coreOutputs, m_activeOutputs) : 0;
    writable = std::min(writable, static_cast<int32_t>(m_outputStreams.size()));
    DSP::CAudioStreams in(m_inputStreams.data(), listedInputs);
    DSP::CAudioStreams out(m_outputStreams.data(), writable);
    m_midiInputView = MIDI::CBufferMIDITarget::ConstView(&m_midiInput);
    CVSTTransportInfo transport(*this);
    m_outEvents.SetCount(0);
    DSP::CProcessData block;
    block.inputs = &in;
    block.outputs = &out;
    block.samplesCount = frames;
    block.midiInput = m_midiInput.GetCount() > 0 ? &m_midiInputView : nullptr;
    block.midiOutput = &m_midiOutput;
    block.midiReturn = &internals.GetLoopbackMIDI();
    block.transport = m_hostSendsTime ? &transport : nullptr;
    block.offline = offline;
    GetCoreProcessor().Process(block);
    SendEventsToHost();
    FinishOutputs(inputs, outputs, frames, coreOutputs);
    m_midiInput.Resize(0);
    RefreshLatency();
}

void CVSTPlug::SendEventsToHost() noexcept
{
    if (m_outEvents.GetCount() <= 0)
        return;
    (void)CallHost(audioMasterProcessEvents, 0, 0, m_outEvents.Get());
    m_midiOutput.EndBlock();
}

void CVSTPlug::FinishOutputs(float** inputs, float** outputs, int32_t frames, int32_t coreOutputs) noexcept
{
    if (outputs == nullptr)
        return;
    const int32_t written = std::min(coreOutputs, m_activeOutputs);
    const auto bytes = sizeof(float) * static_cast<size_t>(frames);
    if (written > 0 || m_activeInputs <= 0 || inputs == nullptr) {
        // Every channel the core does not cover comes back silent (an inactive one too: a host
        // that processes in place would otherwise hear its input there).
        for (int32_t i = std::max(written, 0); i < GetEffect()->numOutputs; ++i)
            if (outputs[i] != nullptr)
                std::memset(outputs[i], 0, bytes);
        return;
    }
    // A core without outputs lets the host's inputs through.
    for (int32_t i = 0; i < GetEffect()->numOutputs; ++i) {
        const float* source = inputs[std::min(i, m_activeInputs - 1)];
        if (outputs[i] == nullptr)
            continue;
        if (i >= m_activeOutputs || source == nullptr)
            std::memset(outputs[i], 0, bytes);
        else if (source != outputs[i])
            std::memmove(outputs[i], source, bytes);
    }
}

void CVSTPlug::RefreshLatency() noexcept
{
    // The internals re-read the DSP core's latency at the end of every block.
    const int32_t latency = std::max(0, GetInternals().GetLatency());
    AEffect* effect = GetEffect();
    if (latency != effect->initialDelay) {
        effect->initialDelay = latency;
        m_latencyChanged.store(1);
        GetInternals().Wake();
    }
}

void CVSTPlug::Suspend()
{
    for (auto& adapter : m_adapters)
        adapter->EndOutputGesture();
    if (!m_prepared)
        return;
    GetInternals().SetDSPSuspended(true);
    GetCoreProcessor().Reset();
}

void CVSTPlug::Resume()
{
    m_chunk.clear();
    (void)ApplyChannelConfiguration();
    GetInternals().SetDSPSuspended(false);
    GetEffect()->initialDelay = std::max(0, GetCoreProcessor().GetLatency());
}

void CVSTPlug::OnTimer()
{
    if (m_latencyChanged.exchange(0) != 0)
        Post(&CVSTPlug::NotifyIOChanged);
    if (GetInternals().TakeDisplayNameChanged())
        Post(&CVSTPlug::NotifyDisplay);
    if (m_updateRequested.exchange(0) != 0)
        Post(&CVSTPlug::FlushParamNotifications);
    if (GetInternals().IsAwake())
        m_timers->Signal();
}

void CVSTPlug::Post(void (CVSTPlug::*notification)())
{
    Vesk::System::IThreadInvoker* invoker = GetInternals().GetMainThreadInvoker();
    if (invoker == nullptr || !m_posts.Post(*invoker, *this, notification))
        (this->*notification)();
}

void CVSTPlug::NotifyIOChanged()
{
    (void)CallHost(audioMasterIOChanged);
}

void CVSTPlug::NotifyDisplay()
{
    (void)CallHost(audioMasterUpdateDisplay);
}

void CVSTPlug::FlushParamNotifications()
{
    for (auto& adapter : m_adapters)
        adapter->FlushBegin();
    for (auto& adapter : m_adapters)
        adapter->FlushPerform();
    for (auto& adapter : m_adapters)
        adapter->FlushEnd();
}

} // namespace VeskExt::VSTPlugin
