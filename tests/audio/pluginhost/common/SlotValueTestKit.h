#pragma once

// Fake built-in effects for slot value tests: the fake hosted plug-in registered in the class
// registry under kFakeEffectId, so that built-in slot values can create it by id.

#include <cstring>

#include "audio/pluginhost/common/CAudioPluginWrapper.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace Vesk::TestSupport {

inline constexpr const char* kFakeEffectId = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";

class CFakeEffectFactory : public Runtime::IObjectFactory {
public:
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (std::strcmp(classId, kFakeEffectId) != 0 || std::strcmp(interfaceId, Audio::Plugin::IAudioPlugin::InterfaceId) != 0)
            return nullptr;
        return static_cast<Audio::Plugin::IAudioPlugin*>(new CFakeAudioPlugin(2, 2));
    }
};

inline void RegisterFakeEffect()
{
    static CFakeEffectFactory factory;
    static const bool registered = [] {
        Runtime::RegisterClass(kFakeEffectId, Audio::Plugin::IAudioPlugin::InterfaceId, &factory);
        Audio::PluginHost::CBuiltInPluginPropertyValue::RegisterFactories();
        return true;
    }();
    (void)registered;
}

// The fake effect a value holds (through the oversampling wrapper when there is one).
inline CFakeAudioPlugin* HeldFake(const Audio::PluginHost::IAudioPluginPropertyValue& value)
{
    auto* plugin = static_cast<Audio::Plugin::IAudioPlugin*>(
        const_cast<void*>(value.QueryInterfaceConst(Audio::Plugin::IAudioPlugin::InterfaceId)));
    if (auto* wrapper = dynamic_cast<Audio::PluginHost::CAudioPluginWrapper*>(plugin))
        plugin = &wrapper->GetWrapped();
    return dynamic_cast<CFakeAudioPlugin*>(plugin);
}

} // namespace Vesk::TestSupport
