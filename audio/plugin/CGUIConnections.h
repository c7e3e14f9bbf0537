#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginFeatures.h"
#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/IAudioEngineControl.h"
#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/IConnectNotify.h"
#include "audio/plugin/ICpuMeter.h"
#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "audio/plugin/model/CAudioPluginModel.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "framework/core/serialization/IHistoryManager.h"

namespace Vesk::Audio::Plugin {

class CAudioPluginInternalsBase;

// What a plug-in publishes to its interface and its models, filled when the internals bind
// their face and emptied when they disconnect. Every pointer belongs to the internals (or to the
// face, for the parameters) and is valid until then; a null entry is one the plug-in does not
// offer. The observable values notify on the thread that changed them. Main thread.
//
// The record is its own IPluginGUIConnections; Assign copies another implementation's getters.
// instanceName, features and hostObject are the core's own entries, carried by copies of the
// record only.
struct CGUIConnections : public IPluginGUIConnections {
    // The format name's buffer, terminator included.
    static constexpr int kFormatNameSize = 256;

    CGUIConnections() = default;
    CGUIConnections(const CGUIConnections&) = default;
    CGUIConnections& operator=(const CGUIConnections&) = default;
    ~CGUIConnections() override = default;

    // Null: the empty record. Otherwise every getter of the source is called once; the format
    // name is cut to 255 characters. The core's own entries become empty. Main thread.
    void Assign(const IPluginGUIConnections* source);
    // Cuts the text to 255 characters (null: empty).
    void SetFormatName(const char* name);

    const DSP::IConstFilterProductInfo* GetProductInfo() const override { return productInfo; }
    const IPackageInfo* GetPackageInfo() const override { return packageInfo; }
    const DSP::IProcessInfo* GetProcessInfo() const override { return processInfo; }
    const char* GetFormatName() const override { return formatName; }
    Core::TIValue<int>* GetIOConfigurationSelection() const override { return selectedIOConfiguration; }
    const Core::TIConstValue<int>* GetConnectedInputsCount() const override { return inputChannels; }
    const Core::TIConstValue<int>* GetConnectedOutputsCount() const override { return outputChannels; }
    const Core::TIConstValue<int>* GetInputBussesCount() const override { return inputBusses; }
    const Core::TIConstValue<int>* GetOutputBussesCount() const override { return outputBusses; }
    const Core::TIConstValue<int>* GetLatency() const override { return latency; }
    CMIDIControl::CInputParams* GetInputParams() const override { return params; }
    CMTLentInfoParams* GetPrivateInputParams() const override { return privateInputs; }
    CStringInputFactories* GetInputStrings() const override { return inputStrings; }
    CCurveInputFactories* GetInputCurves() const override { return inputCurves; }
    CSurfaceInputFactories* GetInputSurfaces() const override { return inputSurfaces; }
    CCustomPropertyInputFactories* GetInputCustomProperties() const override { return inputCustomProperties; }
    const CMIDIControl::COutputParams* GetOutputParams() const override { return outputParams; }
    CMTLentInfoParams* GetPrivateOutputParams() const override { return privateOutputs; }
    CStringOutputFactories* GetOutputStrings() const override { return outputStrings; }
    CCurveOutputFactories* GetOutputCurves() const override { return outputCurves; }
    CSurfaceOutputFactories* GetOutputSurfaces() const override { return outputSurfaces; }
    CCustomPropertyOutputFactories* GetOutputCustomProperties() const override { return outputCustomProperties; }
    CAudioPluginModel* GetModel() const override { return model; }
    Serialization::ISerializable* GetPresetState() const override { return state; }
    Serialization::IHistoryManager* GetHistoryManager() const override { return undoHistory; }
    CMIDIController* GetMIDIController() const override { return midiController; }
    const DataModel::IConstObjectInfo* GetMIDIControllerInfo() const override { return midiControllerInfo; }
    IAudioPluginDefaultSettings* GetGlobalSettings() const override { return globalSettings; }
    Core::TIValue<bool>* GetUseGlobalInputCCSettings() const override { return useGlobalInputCCSettings; }
    Core::TIValue<bool>* GetUseGlobalOutputCCSettings() const override { return useGlobalOutputCCSettings; }
    Core::TIValue<int>* GetProgramChangeChannel() const override { return programChangeChannel; }
    Core::TIValue<bool>* GetCycleInBank() const override { return cycleInBank; }
    IPresetsManager* GetPresetsManager() const override { return presets; }
    const IAudioPluginDataPath* GetDataPaths() const override { return paths; }
    const Core::TIConstValue<double>* GetSampleRate() const override { return sampleRate; }
    const Core::TIConstValue<int>* GetMaxBlockSize() const override { return maxBlockSize; }
    CPluginGUIOptions GetOptions() const override { return options; }
    Core::ICommand* GetIdleCommand() const override { return guiTick; }
    DataModel::Objects::ICustomPropertyInitFactory* GetModelStateCaptureProvider() const override
    {
        return modelStateCaptureProvider;
    }
    CAudioPluginInternalsBase* GetDSPStateFactory() const override { return customPropertyFactory; }
    IAudioEngineControl* GetEngineControl() const override { return engineControl; }
    IConnectNotify* GetConnectNotify() const override { return connectNotify; }
    ICpuMeter* GetCpuMeter() const override { return cpuMeter; }

    const DSP::IConstFilterProductInfo* productInfo = nullptr;
    const IPackageInfo* packageInfo = nullptr;
    const DSP::IProcessInfo* processInfo = nullptr;
    const char* instanceName = nullptr;
    // "App" in the standalone application; at most 255 characters.
    char formatName[kFormatNameSize] = {};
    // Only when the features record offers the selection.
    Core::TIValue<int>* selectedIOConfiguration = nullptr;
    const Core::TIConstValue<int>* inputChannels = nullptr;
    const Core::TIConstValue<int>* outputChannels = nullptr;
    const Core::TIConstValue<int>* inputBusses = nullptr;
    const Core::TIConstValue<int>* outputBusses = nullptr;
    const Core::TIConstValue<int>* latency = nullptr;
    CMIDIControl::CInputParams* params = nullptr;
    CMTLentInfoParams* privateInputs = nullptr;
    CStringInputFactories* inputStrings = nullptr;
    CCurveInputFactories* inputCurves = nullptr;
    CSurfaceInputFactories* inputSurfaces = nullptr;
    CCustomPropertyInputFactories* inputCustomProperties = nullptr;
    const CMIDIControl::COutputParams* outputParams = nullptr;
    CMTLentInfoParams* privateOutputs = nullptr;
    CStringOutputFactories* outputStrings = nullptr;
    CCurveOutputFactories* outputCurves = nullptr;
    CSurfaceOutputFactories* outputSurfaces = nullptr;
    CCustomPropertyOutputFactories* outputCustomProperties = nullptr;
    CAudioPluginModel* model = nullptr;
    Serialization::ISerializable* state = nullptr;
    Serialization::IHistoryManager* undoHistory = nullptr;
    CMIDIController* midiController = nullptr;
    const DataModel::IConstObjectInfo* midiControllerInfo = nullptr;
    IAudioPluginDefaultSettings* globalSettings = nullptr;
    Core::TIValue<bool>* useGlobalInputCCSettings = nullptr;
    Core::TIValue<bool>* useGlobalOutputCCSettings = nullptr;
    Core::TIValue<int>* programChangeChannel = nullptr;
    Core::TIValue<bool>* cycleInBank = nullptr;
    IPresetsManager* presets = nullptr;
    const IAudioPluginDataPath* paths = nullptr;
    const Core::TIConstValue<double>* sampleRate = nullptr;
    const Core::TIConstValue<int>* maxBlockSize = nullptr;
    CAudioPluginFeatures features;
    CPluginGUIOptions options;
    // Run by the interface on its thread: the main-thread work once the internals post no more.
    Core::ICommand* guiTick = nullptr;
    // Only when the DSP core has a persistent state: makes its state property.
    CAudioPluginInternalsBase* customPropertyFactory = nullptr;
    // The creation record's host-side object, handed on untouched.
    void* hostObject = nullptr;
    IConnectNotify* connectNotify = nullptr;
    // Given to the skin widget and to the skin's stored model states.
    DataModel::Objects::ICustomPropertyInitFactory* modelStateCaptureProvider = nullptr;
    // Only in a standalone engine: running state, transport and sync switches.
    IAudioEngineControl* engineControl = nullptr;
    // Only when the CPU meter is on.
    ICpuMeter* cpuMeter = nullptr;
};

} // namespace Vesk::Audio::Plugin
