/*
 * Opens a bundle the user picked, lists its classes, lets SelectShellPlugin settle on one and asks
 * that factory for a loaded value. Load ends in one of three ways: a value, a quiet null when
 * nothing was chosen, or the error display followed by null. An empty class list and a failed load
 * share that last way.
 */
#include "audio/pluginhost/vst3/CVST3PluginPropertyLoader.h"

#include <memory>
#include <string>

#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/common/SelectShellPlugin.h"
#include "audio/pluginhost/common/ShowPluginLoadError.h"
#include "audio/pluginhost/common/TPluginLoaderClassFactory.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginIterator.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VST3Host {

bool CVST3PluginPropertyLoader::RegisterFactory(PluginHost::IShellPluginChooser& chooser,
                                                PluginHost::IPluginLoadErrorDisplay& errors)
{
    return PluginHost::TPluginLoaderClassFactory<CVST3PluginPropertyLoader>::Register(chooser, errors);
}

DataModel::Objects::IDynamicPropertyValue* CVST3PluginPropertyLoader::Load(const char* path)
{
    // std::string cannot be built from null, so a null path is read as empty text.
    const std::string file = path != nullptr ? path : "";
    CVST3PluginIterator classes(file);
    classes.First();
    if (!classes.IsEnd()) {
        std::unique_ptr<PluginHost::IAudioPluginPropertyValueFactory> chosen(
            PluginHost::SelectShellPlugin(m_chooser, nullptr, classes, System::GetFileNamePart(file.c_str()).GetString()));
        if (!chosen)
            return nullptr;
        // The file is noted after the load has worked; a bundle that fails to load falls through
        // to the error below without being noted.
        if (PluginHost::IAudioPluginPropertyValue* value = chosen->CreateValue(true)) {
            // The user chose this file: documents may name it for the rest of the session.
            PluginHost::NoteUserLoadedPlugin(PluginHost::kVST3FormatName, file.c_str());
            return value;
        }
    }
    PluginHost::ShowPluginLoadError(m_errors, nullptr, System::GetFileNameWithoutExtension(file.c_str()).GetString(),
                                    CVST3PluginAdapter::kFormatName);
    return nullptr;
}

} // namespace Vesk::Audio::VST3Host
