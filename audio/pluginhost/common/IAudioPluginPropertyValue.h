#pragma once

#include <cstdint>

#include "audio/plugin/IAudioInit.h"
#include "audio/plugin/IMetadataConnect.h"
#include "audio/plugin/IPreferencesConnect.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::DSP {
class CProcessorIOMap;
}

namespace Vesk::Audio::Plugin {
class IAudioPlugin;
}

namespace Vesk::Audio::PluginHost {

// The value of an effect slot's custom property: which plug-in the slot holds, the live
// instance (shared by every copy of the value), the slot's IO map and processing options.
// Everything here runs on the main thread; the audio side reaches the plug-in only through
// HostedPluginSlot.
class IAudioPluginPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue,
                                  public virtual DSP::IAudioInit,
                                  public virtual Plugin::IPreferencesConnect,
                                  public virtual Plugin::IMetadataConnect {
public:
    static constexpr const char* InterfaceId = "{1CB9A905-C305-400d-8779-1D74B17255AB}";

    // Text shown for the slot.
    virtual const char* GetDisplayName() const = 0;
    // Identifier text of the plug-in.
    virtual const char* GetIdText() const = 0;
    // File path text of the plug-in, "" when none.
    virtual const char* GetPathText() const = 0;
    // The holder of the live plug-in, null when the slot is empty.
    virtual Core::IRefCountItem<Plugin::IAudioPlugin*>* GetPlugin() const = 0;
    virtual const DSP::CProcessorIOMap& GetIOMap() const = 0;
    // Re-prepares the plug-in when the map differs.
    virtual void SetIOMap(const DSP::CProcessorIOMap& map) = 0;
    // Ratio 1 = off. A change recreates the plug-in (ReloadPlugin).
    virtual void SetOversampling(double ratio, int32_t quality) = 0;
    virtual double GetOversamplingRatio() const = 0;
    virtual int32_t GetOversamplingQuality() const = 0;
    // Ratio 0 and quality -1 follow the realtime setting. A change recreates the plug-in.
    virtual void SetOfflineOversampling(double ratio, int32_t quality) = 0;
    virtual double GetOfflineOversamplingRatio() const = 0;
    virtual int32_t GetOfflineOversamplingQuality() const = 0;
    // Recreates the plug-in from the value's own description, carrying its state over.
    virtual void ReloadPlugin() = 0;
};

} // namespace Vesk::Audio::PluginHost
