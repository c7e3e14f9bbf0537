#pragma once

#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"

namespace Vesk::Audio::PluginHost {
class IShellPluginChooser;
class IPluginLoadErrorDisplay;
} // namespace Vesk::Audio::PluginHost

namespace Vesk::Audio::VSTHost {

// Turns an opened or dropped VST 2 file into a slot value: a file with one plug-in gives it, a
// shell offers its plug-ins to the user; a file that lists none or whose chosen plug-in does not
// load shows the load error. Main thread.
class CVSTPluginPropertyLoader : public DataModel::Objects::IDynamicPropertyValueLoader {
public:
    static constexpr const char* ClassId = "{E7787AC0-ACF0-4D05-835B-2B2873E09513}";
    static constexpr const char* kLoaderName = "vst_file_loader";

    CVSTPluginPropertyLoader(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors)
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

} // namespace Vesk::Audio::VSTHost
