/*
 * Copies the plug-ins the iterator yields, asks the chooser when there are several, and releases
 * the picked copy to the caller while the others are freed on return.
 */
#include "audio/pluginhost/common/SelectShellPlugin.h"

#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/IShellPluginChooser.h"

namespace Vesk::Audio::PluginHost {

IAudioPluginPropertyValueFactory* SelectShellPlugin(IShellPluginChooser& chooser, void* parent, PluginFactoriesIterator& plugins,
                                                    const char* fileName)
{
    std::vector<std::unique_ptr<IAudioPluginPropertyValueFactory>> entries;
    for (plugins.First(); !plugins.IsEnd(); plugins.Next())
        if (const IAudioPluginPropertyValueFactory* entry = plugins.GetValue())
            entries.emplace_back(entry->Clone());
    if (entries.empty())
        return nullptr;
    if (entries.size() == 1)
        return entries.front().release();

    // Borrows the text of the entries, which must stay alive until the choice is made. A missing
    // name becomes "" instead of being skipped, so positions match entries.
    std::vector<const char*> names;
    for (const auto& entry : entries)
        names.push_back(entry->GetName() != nullptr ? entry->GetName() : "");
    const std::string title = std::string(fileName != nullptr ? fileName : "") + " Plug-In Shell - Select";
    const int32_t chosen = chooser.Choose(parent, title.c_str(), "Please select the plug-in to insert:", names.data(),
                                          static_cast<int32_t>(names.size()));
    // With three entries, 0 to 2 are choices; -1 or 3 counts as none.
    if (chosen < 0 || chosen >= static_cast<int32_t>(entries.size()))
        return nullptr;
    return entries[static_cast<size_t>(chosen)].release();
}

} // namespace Vesk::Audio::PluginHost
