#pragma once

#include <cstdint>

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "audio/plugin/MTCaptureParamCollections.h"
#include "audio/plugin/midicontrol/CMIDIControl.h"

namespace Vesk::Core {
class ICommand;
template <class T>
class TIValue;
template <class T>
class TIConstValue;
} // namespace Vesk::Core

namespace Vesk::Serialization {
class ISerializable;
class IHistoryManager;
} // namespace Vesk::Serialization

namespace Vesk::DataModel {
class IConstObjectInfo;
namespace Objects {
class ICustomPropertyInitFactory;
}
} // namespace Vesk::DataModel

namespace Vesk::Audio::DSP {
class IConstFilterProductInfo;
class IProcessInfo;
} // namespace Vesk::Audio::DSP

namespace Vesk::Audio::Plugin {

class CAudioPluginInternalsBase;
class CAudioPluginModel;
class CMIDIController;
class IAudioEngineControl;
class IAudioPluginDataPath;
class IAudioPluginDefaultSettings;
class IConnectNotify;
class ICpuMeter;
class IPackageInfo;
class IPresetsManager;

// The options the core gives its editor, returned by value. The editor reads saveEnabled (the
// save commands), skinSelection (the skin choice), factoryPresetsMode and the handler; the other
// fields are the core's.
struct CPluginGUIOptions {
    std::uint8_t saveEnabled = 1;
    std::int32_t undoHistorySize = 128;
    std::uint8_t skinSelection = 1;
    std::int32_t factoryPresetsMode = 2;
    std::uint8_t coreFlags[4] = {0, 1, 0, 1};
    std::int32_t coreValue = 0;
    std::uint8_t coreFlag = 0;
    // The core's handler object (not owned), or null.
    void* handler = nullptr;
};

// Everything the editor may reach of the plug-in core: one getter per connection, null when the
// core does not offer it. Every pointer is borrowed and stays valid until the core connects its
// editor to another record or to none. Main thread.
class IPluginGUIConnections {
public:
    virtual const DSP::IConstFilterProductInfo* GetProductInfo() const = 0;
    virtual const IPackageInfo* GetPackageInfo() const = 0;
    virtual const DSP::IProcessInfo* GetProcessInfo() const = 0;
    // At most 255 characters, never null.
    virtual const char* GetFormatName() const = 0;
    virtual Core::TIValue<int>* GetIOConfigurationSelection() const = 0;
    virtual const Core::TIConstValue<int>* GetConnectedInputsCount() const = 0;
    virtual const Core::TIConstValue<int>* GetConnectedOutputsCount() const = 0;
    virtual const Core::TIConstValue<int>* GetInputBussesCount() const = 0;
    virtual const Core::TIConstValue<int>* GetOutputBussesCount() const = 0;
    virtual const Core::TIConstValue<int>* GetLatency() const = 0;
    virtual CMIDIControl::CInputParams* GetInputParams() const = 0;
    virtual CMTLentInfoParams* GetPrivateInputParams() const = 0;
    virtual CStringInputFactories* GetInputStrings() const = 0;
    virtual CCurveInputFactories* GetInputCurves() const = 0;
    virtual CSurfaceInputFactories* GetInputSurfaces() const = 0;
    virtual CCustomPropertyInputFactories* GetInputCustomProperties() const = 0;
    virtual const CMIDIControl::COutputParams* GetOutputParams() const = 0;
    virtual CMTLentInfoParams* GetPrivateOutputParams() const = 0;
    virtual CStringOutputFactories* GetOutputStrings() const = 0;
    virtual CCurveOutputFactories* GetOutputCurves() const = 0;
    virtual CSurfaceOutputFactories* GetOutputSurfaces() const = 0;
    virtual CCustomPropertyOutputFactories* GetOutputCustomProperties() const = 0;
    virtual CAudioPluginModel* GetModel() const = 0;
    virtual Serialization::ISerializable* GetPresetState() const = 0;
    virtual Serialization::IHistoryManager* GetHistoryManager() const = 0;
    virtual CMIDIController* GetMIDIController() const = 0;
    virtual const DataModel::IConstObjectInfo* GetMIDIControllerInfo() const = 0;
    virtual IAudioPluginDefaultSettings* GetGlobalSettings() const = 0;
    virtual Core::TIValue<bool>* GetUseGlobalInputCCSettings() const = 0;
    virtual Core::TIValue<bool>* GetUseGlobalOutputCCSettings() const = 0;
    // -1 disabled, 0 all channels, 1 to 16.
    virtual Core::TIValue<int>* GetProgramChangeChannel() const = 0;
    virtual Core::TIValue<bool>* GetCycleInBank() const = 0;
    virtual IPresetsManager* GetPresetsManager() const = 0;
    virtual const IAudioPluginDataPath* GetDataPaths() const = 0;
    virtual const Core::TIConstValue<double>* GetSampleRate() const = 0;
    virtual const Core::TIConstValue<int>* GetMaxBlockSize() const = 0;
    virtual CPluginGUIOptions GetOptions() const = 0;
    // Run every 100 ms by the editor while it is connected.
    virtual Core::ICommand* GetIdleCommand() const = 0;
    // Handed to the skin widget and to every stored model state of the skin.
    virtual DataModel::Objects::ICustomPropertyInitFactory* GetModelStateCaptureProvider() const = 0;
    // Makes the DSP's state property ("dsp.state"); null without a persistent DSP state.
    virtual CAudioPluginInternalsBase* GetDSPStateFactory() const = 0;
    virtual IAudioEngineControl* GetEngineControl() const = 0;
    virtual IConnectNotify* GetConnectNotify() const = 0;
    virtual ICpuMeter* GetCpuMeter() const = 0;
    virtual ~IPluginGUIConnections() = default;
};

} // namespace Vesk::Audio::Plugin
