// Construction, set-up and parameters of the core processor; the block itself is in
// CCoreProcessorBlock.cpp.
#include "audio/plugin/CCoreProcessor.h"

#include <algorithm>

#include "audio/dsp/core/CAggregateFilter.h"
#include "audio/dsp/core/IIOConfiguration.h"

namespace Vesk::Audio::Plugin {

namespace {

// Builds the processor's parameters, forwards set-up calls to the DSP core and keeps the host's
// view of bypass and output values in step with it. Parameters and adapters share one index, which
// BuildParams fills and ParamAt resolves. Prepare stores the set-up, from which ResizeStreams
// sizes the maps and scratch streams that blocks use; an IO change leads there too. Output values
// flow back through OnOutputParamsChanged, reached by command or from SyncDSPOutputs.
DSP::CProcessSetup InitialSetup()
{
    DSP::CProcessSetup setup;
    setup.resetToDefaults = true;
    // A negative size makes ResizeStreams leave the scratch streams unsized, should an IO change
    // arrive before the first Prepare.
    setup.maxBlockSize = -1;
    setup.reserveCount = 2;
    setup.ioConfigurationIndex = -1;
    setup.connectedInputs = -1;
    setup.connectedOutputs = -1;
    setup.offline = false;
    return setup;
}

DSP::CProcessSetup ToDSPSetup(const ProcessSetup& setup)
{
    DSP::CProcessSetup dsp;
    // Two fields change name on the way: leading becomes resetToDefaults here, and mode becomes
    // reserveCount below.
    dsp.resetToDefaults = setup.leading;
    dsp.maxBlockSize = setup.maxBlockSize;
    dsp.reserveCount = setup.mode;
    dsp.ioConfigurationIndex = setup.ioConfigurationIndex;
    dsp.connectedInputs = setup.inputsCount;
    dsp.connectedOutputs = setup.outputsCount;
    dsp.offline = setup.offline;
    return dsp;
}

} // namespace

CCoreProcessor::CCoreProcessor(CAudioPluginInternalsBase& internals)
    : m_internals(internals), m_inputParams(internals.GetInputParamsInfo().GetCount()),
      m_outputParams(internals.GetDSPCore()->GetOutputParamsInfo().GetCount()),
      m_adapters(m_inputParams.GetCount() + m_outputParams.GetCount()), m_setup(InitialSetup())
{
    m_sleepingCore = dynamic_cast<const DSP::CAggregateFilter*>(internals.GetDSPCore());
    BuildParams();
    m_internals.BindDSPObjects(m_inputParams, &m_outputParams, nullptr, &m_outputsChangedCommand, &m_paramNotices);
    (void)m_internals.LoadInitPreset();
    // The listener joins after the initial preset has loaded, so the handler is called once by
    // hand to take over the bypass value that stands by then. Index 0 must exist: the input
    // parameters may not be empty.
    m_inputParams.GetVector()[0].GetValueChangedEventProvider().AddListenerRef(m_bypassCommand);
    OnBypassParamChanged();
    m_internals.GetIOChangedEvents().AddListenerRef(m_ioChangedCommand);
    if (m_midiEvents.GetAllocated() < kMIDIEventsCapacity)
        m_midiEvents.SetCapacity(kMIDIEventsCapacity);
    m_throughOutput.SetGrowable(false);
}

// Switching off keeps both buffers. The size of m_sentMatched also caps how many DSP events
// PassMIDIThrough compares, so it is sized like the output buffer.
void CCoreProcessor::SetMIDIThrough(bool through)
{
    m_midiThrough = through;
    if (through) {
        m_throughOutput.Reserve(kMIDIEventsCapacity);
        m_sentMatched.assign(kMIDIEventsCapacity, 0);
    }
}

void CCoreProcessor::BuildParams()
{
    const auto& inputs = m_internals.GetInputParamsInfo();
    const auto& outputs = m_internals.GetDSPCore()->GetOutputParamsInfo();
    const int n = inputs.GetCount();
    // Inputs come first: with 3 inputs and 2 outputs, adapter 3 is output 0 (3 - 3) and adapter 4
    // is output 1.
    for (int i = 0; i < m_adapters.GetCount(); ++i) {
        DataModel::Objects::CMTLentInfoParam& param = ParamAt(i);
        // The records belong to the internals and the DSP core, which hold them as built until
        // the DSP core goes (in DisconnectAll): every instance reads its own, none is copied.
        param.Describe(i < n ? &inputs.GetAt(i) : &outputs.GetAt(i - n));
        // The default is set before this parameter's adapter is bound, so the adapter does not see
        // it as a change.
        param.SetValue(param.GetInfo().GetDefault());
        param.NoticeCapturesTo(&m_paramNotices, i);
        m_adapters.GetVector()[i].Bind(&param);
        m_adapters.GetVector()[i].NoticeChangesTo(&m_paramNotices, i);
    }
}

DataModel::Objects::CMTLentInfoParam& CCoreProcessor::ParamAt(int index)
{
    const int n = m_inputParams.GetCount();
    return index < n ? m_inputParams.GetVector()[index] : m_outputParams.GetVector()[index - n];
}

CCoreProcessor::~CCoreProcessor()
{
    // Both listeners leave before DisconnectAll, so that nothing it sets off can call back into a
    // processor being torn down.
    m_inputParams.GetVector()[0].GetValueChangedEventProvider().RemoveListenerRef(m_bypassCommand);
    m_internals.GetIOChangedEvents().RemoveListenerRef(m_ioChangedCommand);
    m_internals.DisconnectAll();
    for (int i = 0; i < m_adapters.GetCount(); ++i) {
        m_adapters.GetVector()[i].Bind(nullptr);
        // Their records went with the DSP core.
        ParamAt(i).Describe(nullptr);
        ParamAt(i).NoticeCapturesTo(nullptr, -1);
    }
}

const DSP::IProcessInfo& CCoreProcessor::GetProcessInfo() const
{
    return m_internals.GetDSPCore()->GetProcessInfo();
}

const DSP::IIOConfiguration& CCoreProcessor::CurrentConfiguration() const
{
    return m_internals.GetDSPCore()->GetCurrentIOConfiguration();
}

const DSP::IIOConfiguration& CCoreProcessor::GetIOConfiguration() const
{
    return CurrentConfiguration();
}

int32_t CCoreProcessor::GetTailSize() const
{
    return m_internals.GetDSPCore()->GetTailSize();
}

bool CCoreProcessor::RestedSince(uint32_t& mark) const noexcept
{
    return m_sleepingCore != nullptr && m_sleepingCore->RestedSince(mark);
}

int32_t CCoreProcessor::GetLatency() const
{
    return m_internals.GetDSPCore()->GetLatency();
}

void CCoreProcessor::Prepare(const ProcessSetup& setup, double sampleRate)
{
    const DSP::CProcessSetup dspSetup = ToDSPSetup(setup);
    m_setup = dspSetup;
    // The DSP core gets the caller's flag through dspSetup; the copy kept here has it cleared.
    m_setup.resetToDefaults = false;
    m_internals.PrepareDSP(dspSetup, sampleRate);
    m_internals.BeginSetUpBlock();
    // -1 equals neither 0 nor 1, so the next block sends the bypass state whichever it is.
    m_bypassSent = -1;
    // Must follow PrepareDSP, since the stream counts are read from the configuration the DSP core
    // then has.
    ResizeStreams();
    SyncDSPOutputs();
    m_internals.EndSetUpBlock(0);
}

void CCoreProcessor::ResizeStreams()
{
    const DSP::IIOConfiguration& configuration = CurrentConfiguration();
    const int inputs = configuration.GetInputs().GetCount();
    const int outputs = configuration.GetOutputs().GetCount();
    m_inputsMap.SetCount(inputs);
    m_outputsMap.SetCount(outputs);
    // Forgetting the shapes makes the next block that needs a map rebuild it, even if it brings
    // the same streams as before; otherwise it would run on entries set for the old counts.
    m_inputsShape = {};
    m_outputsShape = {};
    // One scratch stream per DSP output, whatever the announced count: a block may bring fewer
    // outputs than announced, and every output it lacks must land somewhere.
    auto& scratch = m_scratchOutputs.GetVector();
    scratch.SetCount(outputs, false);
    // Sized for the largest announced block here, because MapOutputs resizes these streams on the
    // audio thread.
    if (m_setup.maxBlockSize >= 0)
        for (int i = 0; i < outputs; ++i)
            scratch[i].Resize(m_setup.maxBlockSize);
}

void CCoreProcessor::Start()
{
    m_internals.SetDSPSuspended(false);
    SyncDSPOutputs();
}

void CCoreProcessor::Reset()
{
    m_internals.GetDSPCore()->Reset();
    m_internals.TryRefreshDSPState();
}

void CCoreProcessor::Stop()
{
    m_internals.SetDSPSuspended(true);
}

void CCoreProcessor::SetBypass(bool bypass)
{
    // The flag changes before the parameter, so the parameter's listener finds nothing new and
    // stays quiet. Going from false to true, the exchange returns false, OnBypassParamChanged then
    // swaps true for true, and the one notification comes from the comparison below.
    const bool old = m_bypassed.exchange(bypass);
    m_inputParams.GetVector()[0].SetValue(bypass ? 1.0 : 0.0);
    if (IsBypassed() != old)
        m_bypassEvents.Notify();
}

void CCoreProcessor::OnBypassParamChanged()
{
    // Exactly 0.5 counts as not bypassed, the same test Process applies to the parameter itself.
    const bool bypassed = m_inputParams.GetVector()[0].GetValue() > 0.5;
    if (m_bypassed.exchange(bypassed) != bypassed)
        m_bypassEvents.Notify();
}

void CCoreProcessor::SetParamValue(int32_t index, double value)
{
    // The index runs over inputs and outputs alike; one out of range is ignored.
    if (index >= 0 && index < m_adapters.GetCount())
        m_adapters.GetVector()[index].SetValueQuietly(value);
}

void CCoreProcessor::OnOutputParamsChanged() noexcept
{
    const auto& values = m_internals.GetDSPCore()->GetOutputParamsValues();
    auto& outputs = m_outputParams.GetVector();
    // The two counts may differ; parameters beyond the shorter one keep their values.
    const int count = std::min(outputs.GetCount(), values.GetCount());
    for (int j = 0; j < count; ++j)
        outputs[j].SetValue(values.GetAt(j));
}

void CCoreProcessor::SyncBlockOutputs(MIDI::IMIDITarget* target) noexcept
{
    // At rest nothing was published since the last synchronisation: one question answers it.
    if (!m_internals.AreDSPOutputsSynced())
        SyncDSPOutputs();
    // Comes after the synchronisation, so the MIDI sent reflects the output values just copied.
    if (target != nullptr && m_internals.GetMIDIControl() != nullptr)
        m_internals.GetMIDIControl()->EmitParamChangesMIDI(*target);
}

void CCoreProcessor::SyncDSPOutputs() noexcept
{
    (void)m_internals.GetDSPCore()->UpdateOutputParams();
    // The values are copied after UpdateOutputParams has had its chance to renew them; the other
    // order would hand on the previous ones.
    OnOutputParamsChanged();
    // A busy DSP call lock leaves the synchronisation pending for the idle step.
    (void)m_internals.SyncOutputsFromDSP(false);
}

} // namespace Vesk::Audio::Plugin
