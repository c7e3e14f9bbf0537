#pragma once

#include "audio/plugin/model/IPluginSkinModel.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Audio::Plugin {

// The models of one plug-in instance: its own model, the shared model and the global model.
// Any thread but the model thread (each call waits for the model thread).
class IAudioPluginModel : public virtual Core::IEnable {
public:
    virtual IPluginSkinModel* GetModel() = 0;
    virtual IPluginSkinModel* GetSharedModel() = 0;
    virtual IPluginSkinModel* GetGlobalModel() = 0;
    // Relayed from whichever models are loaded, so listeners need not follow reloads.
    virtual Core::IEventProvider& GetStateChangedEventProvider() = 0;
    virtual Core::IEventProvider& GetModelEventProvider() = 0;
    virtual ~IAudioPluginModel() override = default;
};

} // namespace Vesk::Audio::Plugin
