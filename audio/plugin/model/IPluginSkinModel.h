#pragma once

#include "framework/core/runtime/IDynamicObjectsDictionary.h"

#include "framework/core/core/IDestroy.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::Plugin {

// What the plug-in model needs of one loaded skin model: its name, its enabled state, its state
// notifications, its events and its persistent state. Model thread only.
class IPluginSkinModel {
public:
    // The model's declared name; empty when it has none.
    virtual const char* GetName() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // false when a state change begins, true when it ends.
    virtual void NotifyStateChange(bool ended) = 0;
    // The model's values as one object of a data stream.
    virtual Serialization::ISerializable& GetState() = 0;
    // index 0: the values changed; index 1: a model event.
    virtual Core::IEventProvider& GetChangeEventProvider(int index) = 0;
    virtual Core::IEventProvider& GetEnableEventProvider() = 0;
    // The objects other models reach through multi-thread proxies; null when the model has none.
    // Model thread.
    virtual Runtime::IDynamicObjectsDictionary* GetObjectsDictionary() = 0;
    // The model destroys the object with itself.
    virtual void Adopt(Core::IDestroy* object) = 0;
    virtual ~IPluginSkinModel() = default;
};

} // namespace Vesk::Audio::Plugin
