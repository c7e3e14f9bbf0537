#pragma once

#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/TRuntimeObjectFactory.h"

namespace Vesk::Audio::PluginHost {
class IShellPluginChooser;
class IPluginLoadErrorDisplay;
} // namespace Vesk::Audio::PluginHost

namespace Vesk::Audio::VST3Host {

// Turns a VST3 bundle the user opened or dropped into a slot value: one audio-module class is
// taken as it is, several are offered to the user; a bundle that lists none or whose chosen class
// cannot be loaded shows the load error. The user's own choice, so the path rule is not asked.
// Main thread.
class CVST3PluginPropertyLoader : public DataModel::Objects::IDynamicPropertyValueLoader {
public:
    static constexpr const char* ClassId = "{5B0B1FE2-600B-465C-8475-406D0F298701}";
    static constexpr const char* kLoaderName = "vst3_file_loader";
    using NamedFactory = DataModel::Objects::TRuntimeObjectFactory<DataModel::Objects::IDynamicPropertyValueLoader,
                                                                   DataModel::Objects::IDynamicPropertyValueLoader>;

    CVST3PluginPropertyLoader(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors)
        : m_chooser(chooser), m_errors(errors)
    {
    }
    // Registers the loader's class-registry factory, which makes loaders over the given
    // user-interface pieces (they live as long as the process). Set-up only; true when new.
    static bool RegisterFactory(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors);
    // The named factory that offers the registered loader to a metadata as "vst3_file_loader".
    [[nodiscard]] static NamedFactory MakeNamedFactory() { return NamedFactory(kLoaderName, ClassId); }

    // A new value owned by the caller, or null (cancelled, or the error was shown).
    DataModel::Objects::IDynamicPropertyValue* Load(const char* path) override;

private:
    PluginHost::IShellPluginChooser& m_chooser;
    PluginHost::IPluginLoadErrorDisplay& m_errors;
};

} // namespace Vesk::Audio::VST3Host
