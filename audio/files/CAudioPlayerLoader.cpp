/*
 * Builds a slot value around the built-in player and writes the dropped file's path into the
 * player's first string. Load creates the value, PathStrings walks from it to the plug-in's
 * strings, and StoredPath shapes the path against the folder that DocumentsFolder returns. A
 * failure before the path is set frees the value and gives null.
 */
#include "audio/files/CAudioPlayerLoader.h"

#include <memory>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "framework/core/system/Paths.h"
#include "framework/core/system/StandardFolders.h"

namespace Vesk::Audio::DSP {

namespace {

Core::CCharString DocumentsFolder()
{
    char* folder = nullptr;
    System::GetDocumentsFolder(&folder);
    Core::CCharString result(folder != nullptr ? folder : "");
    delete[] folder;
    return result;
}

// The player's path string, or null when the held plug-in offers none.
Plugin::CStringInputFactories* PathStrings(PluginHost::CBuiltInPluginPropertyValue& value)
{
    Core::IRefCountItem<Plugin::IAudioPlugin*>* holder = value.GetPlugin();
    Plugin::IAudioPlugin* plugin = holder != nullptr ? holder->Get() : nullptr;
    Plugin::IAudioProcessor* processor = plugin != nullptr ? plugin->GetProcessor() : nullptr;
    Plugin::CStringInputFactories* strings = processor != nullptr ? processor->GetStrings() : nullptr;
    // Load takes entry 0 without a check of its own, so an empty list has to count as none here.
    return strings != nullptr && strings->GetCount() > 0 ? strings : nullptr;
}

} // namespace

Core::CCharString CAudioPlayerLoader::StoredPath(const char* path, const char* documentsFolder)
{
    Core::CCharString stored(path != nullptr ? path : "");
    System::NormalizePath(stored);
    if (documentsFolder != nullptr && documentsFolder[0] != '\0') {
        // The conversion runs on a copy, so stored keeps the normalized path whatever a failed
        // call leaves behind.
        Core::CCharString relative(stored);
        if (System::MakeRelativePath(relative, documentsFolder))
            stored = relative;
    }
    return stored;
}

DataModel::Objects::IDynamicPropertyValue* CAudioPlayerLoader::Load(const char* path)
{
    auto value = std::make_unique<PluginHost::CBuiltInPluginPropertyValue>();
    if (!value->LoadPluginByID(kPlayerClassId))
        return nullptr;
    Plugin::CStringInputFactories* strings = PathStrings(*value);
    if (strings == nullptr)
        return nullptr;
    // The temporary folder string lives until the end of this statement, so its pointer stays
    // valid throughout the call.
    const Core::CCharString stored = StoredPath(path, DocumentsFolder().GetString());
    strings->GetFactory(0).SetValue(stored.GetString());
    return value.release();
}

} // namespace Vesk::Audio::DSP
