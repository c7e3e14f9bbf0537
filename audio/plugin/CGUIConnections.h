#pragma once

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/IIOConfiguration.h"
#include "audio/plugin/CAudioPluginFeatures.h"
#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/IAudioPluginDefaultSettings.h"
#include "audio/plugin/IConnectNotify.h"
#include "audio/plugin/ICpuMeter.h"
#include "audio/plugin/IPackageInfo.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"
#include "audio/plugin/midicontrol/CMIDIController.h"
#include "audio/plugin/model/CAudioPluginModel.h"
#include "audio/plugin/paths/IAudioPluginDataPath.h"
#include "audio/plugin/presets/IPresetsManager.h"
#include "framework/core/serialization/CIncrementalHistoryManager.h"

namespace Vesk::Audio::Plugin {

class CAudioPluginInternalsBase;

// What a plug-in publishes to its interface and its models, filled when the internals bind
// their face and emptied when they disconnect. Every pointer belongs to the internals (or to the
// face, for the parameters) and is valid until then; a null entry is one the plug-in does not
// offer. The observable values notify on the thread that changed them. Main thread.
struct CGUIConnections {
    const DSP::IConstFilterProductInfo* productInfo = nullptr;
    const IPackageInfo* packageInfo = nullptr;
    const DSP::IProcessInfo* processInfo = nullptr;
    const char* instanceName = nullptr;
    // Only when the features record offers the selection.
    Core::TIValue<int>* selectedIOConfiguration = nullptr;
    const Core::TIConstValue<int>* inputChannels = nullptr;
    const Core::TIConstValue<int>* outputChannels = nullptr;
    const Core::TIConstValue<int>* inputBusses = nullptr;
    const Core::TIConstValue<int>* outputBusses = nullptr;
    const Core::TIConstValue<int>* latency = nullptr;
    CMIDIControl::CInputParams* params = nullptr;
    CMTCaptureParams* privateInputs = nullptr;
    CStringInputFactories* inputStrings = nullptr;
    CCurveInputFactories* inputCurves = nullptr;
    CSurfaceInputFactories* inputSurfaces = nullptr;
    CCustomPropertyInputFactories* inputCustomProperties = nullptr;
    const CMIDIControl::COutputParams* outputParams = nullptr;
    CMTCaptureParams* privateOutputs = nullptr;
    CStringOutputFactories* outputStrings = nullptr;
    CCurveOutputFactories* outputCurves = nullptr;
    CSurfaceOutputFactories* outputSurfaces = nullptr;
    CCustomPropertyOutputFactories* outputCustomProperties = nullptr;
    CAudioPluginModel* model = nullptr;
    Serialization::ISerializable* state = nullptr;
    Serialization::CIncrementalHistoryManager* undoHistory = nullptr;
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
    // Run by the interface on its thread: the main-thread work once the internals post no more.
    Core::ICommand* guiTick = nullptr;
    // Only when the DSP core has a persistent state: makes its state property.
    CAudioPluginInternalsBase* customPropertyFactory = nullptr;
    // The creation record's host-side object, handed on untouched.
    void* hostObject = nullptr;
    IConnectNotify* connectNotify = nullptr;
    // Only when the CPU meter is on.
    ICpuMeter* cpuMeter = nullptr;
};

} // namespace Vesk::Audio::Plugin
