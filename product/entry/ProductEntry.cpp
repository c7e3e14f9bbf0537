/*
 * Describes the product and puts its plug-in factory into the class registry while the module
 * loads. The initializer of kRegistered calls RegisterProductFactory, whose function-local static
 * does the work once and gives later callers the first answer. The registered factory and
 * MakePluginRecord take their package information, features and GUI creator from the same
 * functions here. The registry is handed a bare pointer, so this code keeps the factory and
 * removes it at process exit.
 */
#include "product/entry/ProductEntry.h"

#include <cstdlib>
#include <memory>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "product/entry/CProductScanSupport.h"
#include "product/entry/SelfSharedAudioPluginFactory.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetMixerPlugin.h"

namespace ProductEntry {

using Vesk::Audio::Plugin::CAudioPluginFeatures;
using Vesk::Audio::Plugin::CPackageInfo;

namespace {

using Factory = Vesk::Audio::Plugin::SelfSharedAudioPluginFactory<PluginsFilters::CNetMixerPlugin, void>;

// Null until the registry has accepted the factory and null again after its removal, so the
// pointer also tells whether there is anything to unregister.
Factory*& RegisteredFactory()
{
    static Factory* factory = nullptr;
    return factory;
}

void UnregisterAtExit()
{
    Factory*& factory = RegisteredFactory();
    if (!factory)
        return;
    // Out of the registry first, then deleted: in the other order the registry would still hold a
    // pointer to a freed factory.
    Vesk::Runtime::UnregisterClass(kClassId, Vesk::Audio::Plugin::IAudioPlugin::InterfaceId);
    delete factory;
    factory = nullptr;
}

// True when the built-in slot value's factories are registered, by this call or an earlier one.
bool RegisterBuiltInSlotValue()
{
    using Vesk::Audio::PluginHost::CBuiltInPluginPropertyValue;
    // A false answer from RegisterFactories is not yet a failure, since the class may be
    // registered already; it then has to be known under both interfaces, as one alone does not
    // count.
    return CBuiltInPluginPropertyValue::RegisterFactories() ||
           (Vesk::Runtime::IsClassRegistered(CBuiltInPluginPropertyValue::ClassId,
                                             Vesk::DataModel::Objects::IDynamicPropertyValue::InterfaceId) &&
            Vesk::Runtime::IsClassRegistered(CBuiltInPluginPropertyValue::ClassId,
                                             Vesk::Audio::PluginHost::IAudioPluginPropertyValue::InterfaceId));
}

// The product's factory is in the registry from load time on.
const bool kRegistered = RegisterProductFactory();

} // namespace

Vesk::Audio::DSP::IFilter* CreateDSPFilter()
{
    return new PluginsFilters::CNetMixer(true, 16, 2);
}

Vesk::Audio::Plugin::ICustomPluginGUI* CreatePluginGUI()
{
    auto* editor = static_cast<Vesk::Audio::Plugin::CAudioPluginSkinGUI*>(Vesk::Audio::Plugin::CAudioPluginSkinGUI::Create());
    RegisterPluginHostActions(*editor);
    return editor;
}

const Vesk::Audio::DSP::CFilterProductInfo& GetProductInfo()
{
    static const Vesk::Audio::DSP::CFilterProductInfo info(
        "Tarnwick Audio", "Tarnwick's Lumbra", "1.41", "Copyright (c) Tarnwick Audio. All rights reserved.", "", 14, "QV Lumbra");
    return info;
}

const CPackageInfo& GetPackageInfo()
{
    static const CPackageInfo info("Tarnwick Audio", "Tarnwick's Lumbra", "");
    return info;
}

double GetDefaultOutputRefreshRate()
{
    return kDefaultOutputRefreshRate;
}

void InitIOFeatures(CAudioPluginFeatures& features)
{
    // Starts from the defaults, so nothing the caller had set before survives the call.
    features = CAudioPluginFeatures{};
    features.presetsSavingEnabled = 1;
    features.undoHistorySize = 128;
    features.factoryPresetPathMode = 2;
    features.cpuMeterEnabled = true;
    features.cleanupOnMainThread = true;
    features.presetRequestsOnMainThread = true;
    features.ioConfigurationSelection = false;
}

Vesk::Audio::Plugin::CAudioPluginCreationRecord MakePluginRecord()
{
    CAudioPluginFeatures features;
    InitIOFeatures(features);
    Vesk::Audio::Plugin::CAudioPluginCreationRecord record = Factory::MakeRecord(GetPackageInfo(), features, &CreatePluginGUI);
    // The record keeps addresses, not copies, of the product and package information; both point
    // at function-local statics and so outlive the caller's frame.
    record.productInfo = &GetProductInfo();
    record.outputRefreshRate = GetDefaultOutputRefreshRate();
    return record;
}

bool RegisterProductFactory()
{
    static const bool registered = [] {
        CAudioPluginFeatures features;
        InitIOFeatures(features);
        auto factory = std::make_unique<Factory>(kClassId, GetPackageInfo(), features, &CreatePluginGUI);
        // On refusal the unique_ptr frees the factory, and the false answer is final: the static
        // initializer does not run again.
        if (!Vesk::Runtime::RegisterClass(kClassId, Vesk::Audio::Plugin::IAudioPlugin::InterfaceId, factory.get()))
            return false;
        RegisteredFactory() = factory.release();
        std::atexit(UnregisterAtExit);
        // The mixer's slots create the built-in effects by class id: they are part of the product,
        // and so is the slot value that holds one (a preset or state names it by its type).
        const bool effects = Vesk::Audio::Plugin::RegisterBuiltInEffects(Vesk::Audio::Plugin::kBuiltInPackageName,
                                                                         Vesk::Audio::Plugin::kBuiltInMaxChannels);
        // The slot value comes first in the condition so that it is registered even when the
        // effects failed.
        return RegisterBuiltInSlotValue() && effects;
    }();
    (void)kRegistered;
    return registered;
}

} // namespace ProductEntry
