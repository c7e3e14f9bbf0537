#pragma once

#include <cstdint>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/plugin/IAudioProcessor.h"
#include "audio/plugin/IPluginEditor.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Core {
class ICapture;
class IEventProvider;
class ILock;
} // namespace Vesk::Core

namespace Vesk::Audio::Plugin {

class IPresetsManager;

// Category codes of a plug-in's product information (its GetCode).
enum : int32_t {
    kPluginCategoryEffect = 0,
    kPluginCategoryInstrument = 1,
    kPluginCategoryMIDIProcessor = 2,
    kPluginCategoryGenerator = 12,
    kPluginCategoryPanner = 13,
    kPluginCategoryOther = 14,
};

// A plug-in as an effect slot holds it: a hosted plug-in of another maker, a built-in effect or
// the oversampling wrapper around either. Its state is read and written through its
// serialisation faces (main thread, under GetStateLock when the plug-in has one); its processor
// follows IAudioProcessor's rules. A slot value answers it under InterfaceId.
class IAudioPlugin : public virtual Serialization::ISerializable {
public:
    static constexpr const char* InterfaceId = "{E900AD5C-B0A3-480f-A963-328411029EE6}";

    ~IAudioPlugin() override = default;
    // Any thread.
    virtual const DSP::IConstFilterProductInfo& GetProductInfo() const = 0;
    // "VST3", "VST", "Audio Unit", "Builtin" … Any thread.
    virtual const char* GetFormatName() const = 0;
    // Any thread.
    virtual IAudioProcessor* GetProcessor() = 0;
    // The lock that guards the plug-in's state while it is saved or restored; null when it has
    // none. Any thread.
    virtual Core::ILock* GetStateLock() = 0;
    // The editor a host may open; null when the plug-in offers none. Main thread.
    virtual IPluginEditor* GetEditor() { return nullptr; }
    // The plug-in's presets; null when it manages none. Main thread.
    virtual IPresetsManager* GetPresetsManager() { return nullptr; }
    // Fired, on the thread that changed it, when the plug-in's own state changed; null when the
    // plug-in reports no such change. Any thread (listener registration).
    virtual Core::IEventProvider* GetStateChangedEventProvider() { return nullptr; }
    // Begun and ended, on the plug-in's own threads, around each gesture on its state; null
    // when the plug-in reports none. Any thread (listener registration).
    virtual Core::ICapture* GetStateCapture() { return nullptr; }
};

} // namespace Vesk::Audio::Plugin
