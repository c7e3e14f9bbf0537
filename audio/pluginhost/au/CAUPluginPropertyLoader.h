#pragma once

#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"

namespace Vesk::Audio::PluginHost {
class IShellPluginChooser;
class IPluginLoadErrorDisplay;
} // namespace Vesk::Audio::PluginHost

namespace Vesk::Audio::AUHost {

// Turns a component bundle into a slot value: one listed unit is taken as it is, several are
// offered to the user; a bundle that lists nothing or whose chosen unit cannot be created shows
// the load error. Main thread.
class CAUPluginPropertyLoader : public DataModel::Objects::IDynamicPropertyValueLoader {
public:
    static constexpr const char* ClassId = "{6D417F36-D3DA-4B72-A851-31C975FA50C9}";
    static constexpr const char* kLoaderName = "component_file_loader";

    CAUPluginPropertyLoader(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors)
        : m_chooser(chooser), m_errors(errors)
    {
    }
    // Registers the loader's class-registry factory, which makes loaders over the given
    // user-interface pieces (they live as long as the process). Set-up only; true when new.
    static bool RegisterFactory(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors);

    // A new value owned by the caller, or null (cancelled, or the error was shown).
    DataModel::Objects::IDynamicPropertyValue* Load(const char* path) override;

private:
    PluginHost::IShellPluginChooser& m_chooser;
    PluginHost::IPluginLoadErrorDisplay& m_errors;
};

} // namespace Vesk::Audio::AUHost
