// The table of what the plug-in internals publish to their interface and models, and its
// observable values.
#include "audio/plugin/CAudioPluginInternalsBase.h"

namespace Vesk::Audio::Plugin {

// Fills the table through which the interface reaches the internals, and keeps the values behind
// it current. Many entries are addresses of members, or this object itself under several roles, so
// the table must not be used after the object is gone; the features are copied instead and stay as
// they were at the time of the call. PublishValues then pushes new values through observables
// whose addresses the table already holds, so the table need not be filled again. OnGUITick takes
// the opposite direction and lets the interface drive pending work.
void CAudioPluginInternalsBase::FillGUIConnections(CParams& params, const COutputParams* outputs)
{
    CGUIConnections& c = m_guiConnections;
    // A product info held here wins over the DSP core's. The process info below comes from the
    // core in either case, so m_dsp must be set before this call.
    c.productInfo = m_productInfo != nullptr ? m_productInfo.get() : &m_dsp->GetProductInfo();
    c.packageInfo = m_packageInfo.get();
    c.processInfo = &m_dsp->GetProcessInfo();
    c.instanceName = m_name.c_str();
    // Null when the feature is off, so readers must test this entry before use.
    c.selectedIOConfiguration = m_features.ioConfigurationSelection ? &m_publishedSelectedIOConfig : nullptr;
    c.inputChannels = &m_publishedInputChannels;
    c.outputChannels = &m_publishedOutputChannels;
    c.inputBusses = &m_publishedInputBusses;
    c.outputBusses = &m_publishedOutputBusses;
    c.latency = &m_publishedLatency;
    c.params = &params;
    c.privateInputs = &m_privateInputs;
    c.inputStrings = &m_inputStrings;
    c.inputCurves = &m_inputCurves;
    c.inputSurfaces = &m_inputSurfaces;
    c.inputCustomProperties = &m_inputCustomProperties;
    // A missing output list is replaced by m_noOutputs, which keeps this entry non-null.
    c.outputParams = outputs != nullptr ? outputs : &m_noOutputs;
    c.privateOutputs = &m_privateOutputs;
    c.outputStrings = &m_outputStrings;
    c.outputCurves = &m_outputCurves;
    c.outputSurfaces = &m_outputSurfaces;
    c.outputCustomProperties = &m_outputCustomProperties;
    c.model = &m_model;
    c.state = this;
    c.undoHistory = &m_undoHistory;
    c.midiController = &m_midiController;
    c.midiControllerInfo = &m_midiControllerInfo;
    c.globalSettings = &m_settings.GetDefaultSettings();
    c.useGlobalInputCCSettings = &m_publishedUseGlobalInputCC;
    c.useGlobalOutputCCSettings = &m_publishedUseGlobalOutputCC;
    c.programChangeChannel = &m_publishedProgramChangeChannel;
    c.cycleInBank = &m_publishedCycleInBank;
    c.presets = this;
    c.paths = &m_settings.GetPaths();
    c.sampleRate = &m_publishedSampleRate;
    c.maxBlockSize = &m_publishedMaxBlockSize;
    c.features = m_features;
    // Starting from default options drops what an earlier fill left in the fields not set below.
    c.options = CPluginGUIOptions();
    c.options.saveEnabled = m_features.presetsSavingEnabled != 0 ? 1 : 0;
    c.options.undoHistorySize = m_features.undoHistorySize;
    c.options.factoryPresetsMode = m_features.factoryPresetPathMode;
    c.guiTick = &m_guiTickCommand;
    c.customPropertyFactory = m_hasPersistentState ? this : nullptr;
    c.hostObject = m_hostObject;
    c.connectNotify = this;
    c.cpuMeter = m_features.cpuMeterEnabled ? this : nullptr;
}

// PrepareDSP calls this with the processing lock held, after storing the new sample rate, block
// size and channel counts. The latency and the selected IO configuration are also in the table but
// are not published here.
void CAudioPluginInternalsBase::PublishValues()
{
    m_publishedInputChannels.Publish();
    m_publishedOutputChannels.Publish();
    m_publishedInputBusses.Publish();
    m_publishedOutputBusses.Publish();
    m_publishedUseGlobalInputCC.Publish();
    m_publishedUseGlobalOutputCC.Publish();
    m_publishedProgramChangeChannel.Publish();
    m_publishedCycleInBank.Publish();
    m_publishedSampleRate.Publish();
    m_publishedMaxBlockSize.Publish();
}

void CAudioPluginInternalsBase::OnGUITick()
{
    // Without a main-thread invoker (none given, or gone) the interface's ticks do the work that
    // would have been posted to the main thread.
    if (m_disconnected || m_mainThread != nullptr)
        return;
    // Each job has its own feature flag, so one tick may run both, cleanup first.
    if (m_features.cleanupOnMainThread)
        OnCleanupTimer();
    if (m_features.presetRequestsOnMainThread)
        ApplyPendingPresetRequest();
}

} // namespace Vesk::Audio::Plugin
