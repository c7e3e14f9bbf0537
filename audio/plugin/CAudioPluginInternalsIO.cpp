// The IO configuration of the plug-in internals: the channel and bus counts of a preparation, the
// configuration the user selected, and the preparation again when that selection changes.
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/dsp/core/IOConfigurationSelection.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

DSP::CProcessSetup CAudioPluginInternalsBase::WithSelectedIOConfiguration(const DSP::CProcessSetup& setup) const
{
    DSP::CProcessSetup effective = setup;
    const int selected = m_selectedIOConfig.load();
    const DSP::IProcessInfo& info = m_dsp->GetProcessInfo();
    if (!m_features.ioConfigurationSelection || selected < 0 || selected >= info.GetIOConfigurations().GetCount())
        return effective;
    const DSP::IIOConfiguration& configuration = info.GetIOConfigurations().GetAt(selected);
    effective.ioConfigurationIndex = selected;
    effective.connectedInputs = configuration.GetInputs().GetCount();
    effective.connectedOutputs = configuration.GetOutputs().GetCount();
    return effective;
}

void CAudioPluginInternalsBase::UpdateChannelCounts(const DSP::CProcessSetup& setup)
{
    const DSP::IIOConfiguration& configuration = DSP::GetIOConfiguration(m_dsp->GetProcessInfo(), setup.ioConfigurationIndex);
    const int inputs = setup.connectedInputs >= 0 ? setup.connectedInputs : configuration.GetInputs().GetCount();
    const int outputs = setup.connectedOutputs >= 0 ? setup.connectedOutputs : configuration.GetOutputs().GetCount();
    const int count = m_dsp->GetProcessInfo().GetIOConfigurations().GetCount();
    m_ioConfigurationIndex.store(
        setup.ioConfigurationIndex >= 0 && setup.ioConfigurationIndex < count ? setup.ioConfigurationIndex : -1);
    m_inputChannels.store(inputs);
    m_outputChannels.store(outputs);
    m_inputBusses.store(DSP::CountInputBussesForChannels(configuration, inputs));
    m_outputBusses.store(DSP::CountOutputBussesForChannels(configuration, outputs));
}

void CAudioPluginInternalsBase::OnSelectedIOConfigChanged()
{
    // Inside a state change (a state being read) the state lock is held, and the processing lock
    // comes before it: the preparation waits for the end of the change.
    if (m_stateChanges.GetDepth() > 0)
        m_ioPreparationPending.store(true);
    else if (m_prepared.load() && !m_disconnected)
        PrepareForNewIOConfiguration();
    OnStateChanged();
}

void CAudioPluginInternalsBase::PreparePendingIOConfiguration()
{
    if (m_ioPreparationPending.exchange(false) && m_prepared.load() && !m_disconnected)
        PrepareForNewIOConfiguration();
}

void CAudioPluginInternalsBase::PrepareForNewIOConfiguration()
{
    BeginSetUpBlock();
    PrepareDSP(m_lastSetup, m_sampleRate.load());
    m_ioChangedEvent.Notify();
    EndSetUpBlock(0);
}

} // namespace Vesk::Audio::Plugin
