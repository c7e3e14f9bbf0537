/*
 * Fills the record from another implementation of the connections interface. Assign first resets
 * everything, then copies what each getter returns, so nothing from an earlier source remains.
 * Most entries are plain pointers whose targets stay with their owner, while the format name is
 * copied as text into the record's own buffer.
 */
#include "audio/plugin/CGUIConnections.h"

#include <cstring>

namespace Vesk::Audio::Plugin {

void CGUIConnections::SetFormatName(const char* name)
{
    // Covers the null case, where nothing is copied. The name must not point into this buffer, as
    // its first character is lost here.
    formatName[0] = '\0';
    if (name != nullptr)
        std::strncpy(formatName, name, kFormatNameSize);
    // strncpy writes no terminator when the text fills the buffer: a name of 300 characters fills
    // all 256 bytes, and this line turns the last one into the terminator, leaving 255.
    formatName[kFormatNameSize - 1] = '\0';
}

// The reset comes before the first getter call, so the source must be a different object. A member
// added to the record needs its own line here, or it keeps its default after Assign.
void CGUIConnections::Assign(const IPluginGUIConnections* source)
{
    *this = CGUIConnections();
    if (source == nullptr)
        return;
    productInfo = source->GetProductInfo();
    packageInfo = source->GetPackageInfo();
    processInfo = source->GetProcessInfo();
    SetFormatName(source->GetFormatName());
    selectedIOConfiguration = source->GetIOConfigurationSelection();
    inputChannels = source->GetConnectedInputsCount();
    outputChannels = source->GetConnectedOutputsCount();
    inputBusses = source->GetInputBussesCount();
    outputBusses = source->GetOutputBussesCount();
    latency = source->GetLatency();
    params = source->GetInputParams();
    privateInputs = source->GetPrivateInputParams();
    inputStrings = source->GetInputStrings();
    inputCurves = source->GetInputCurves();
    inputSurfaces = source->GetInputSurfaces();
    inputCustomProperties = source->GetInputCustomProperties();
    outputParams = source->GetOutputParams();
    privateOutputs = source->GetPrivateOutputParams();
    outputStrings = source->GetOutputStrings();
    outputCurves = source->GetOutputCurves();
    outputSurfaces = source->GetOutputSurfaces();
    outputCustomProperties = source->GetOutputCustomProperties();
    model = source->GetModel();
    state = source->GetPresetState();
    undoHistory = source->GetHistoryManager();
    midiController = source->GetMIDIController();
    midiControllerInfo = source->GetMIDIControllerInfo();
    globalSettings = source->GetGlobalSettings();
    useGlobalInputCCSettings = source->GetUseGlobalInputCCSettings();
    useGlobalOutputCCSettings = source->GetUseGlobalOutputCCSettings();
    programChangeChannel = source->GetProgramChangeChannel();
    cycleInBank = source->GetCycleInBank();
    presets = source->GetPresetsManager();
    paths = source->GetDataPaths();
    sampleRate = source->GetSampleRate();
    maxBlockSize = source->GetMaxBlockSize();
    options = source->GetOptions();
    guiTick = source->GetIdleCommand();
    modelStateCaptureProvider = source->GetModelStateCaptureProvider();
    // The member and getter names differ for this entry, as they do for state and guiTick above;
    // the pairs must match those in the record's own getters, or a copy made through the interface
    // would mix entries up.
    customPropertyFactory = source->GetDSPStateFactory();
    engineControl = source->GetEngineControl();
    connectNotify = source->GetConnectNotify();
    cpuMeter = source->GetCpuMeter();
}

} // namespace Vesk::Audio::Plugin
