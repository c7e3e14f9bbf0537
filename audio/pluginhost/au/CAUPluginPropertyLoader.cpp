/*
 * Turns the path of a component bundle into a slot value with its unit loaded: the file iterator
 * lists the units, SelectShellPlugin settles on one factory, and that factory creates the value.
 * An empty listing and a failed creation both fall through to the load error at the end, while a
 * null choice returns before it, so a cancelled choice shows nothing.
 */
#include "audio/pluginhost/au/CAUPluginPropertyLoader.h"

#include <memory>

#include "audio/pluginhost/au/CAUPluginPropertyValue.h"
#include "audio/pluginhost/au/CAUPluginsIterator.h"
#include "audio/pluginhost/common/SelectShellPlugin.h"
#include "audio/pluginhost/common/ShowPluginLoadError.h"
#include "audio/pluginhost/common/TPluginLoaderClassFactory.h"

namespace Vesk::Audio::AUHost {

namespace {

// Trailing slashes go first, since a bundle is a folder and its path may end in one:
// "/Units/Foo.component/" gives "Foo". A dot in first place is no extension, so ".component" stays
// whole.
std::string BaseName(const std::string& path)
{
    std::string name = path;
    while (name.size() > 1 && name.back() == '/')
        name.pop_back();
    size_t slash = name.rfind('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

} // namespace

bool CAUPluginPropertyLoader::RegisterFactory(PluginHost::IShellPluginChooser& chooser,
                                              PluginHost::IPluginLoadErrorDisplay& errors)
{
    return PluginHost::TPluginLoaderClassFactory<CAUPluginPropertyLoader>::Register(chooser, errors);
}

DataModel::Objects::IDynamicPropertyValue* CAUPluginPropertyLoader::Load(const char* path)
{
    const std::string file = path ? path : "";
    CAUPluginFileIterator iterator(file);
    iterator.First();
    if (!iterator.IsEnd()) {
        std::unique_ptr<PluginHost::IAudioPluginPropertyValueFactory> chosen(
            PluginHost::SelectShellPlugin(m_chooser, nullptr, iterator, (BaseName(file) + ".component").c_str()));
        if (!chosen)
            return nullptr;
        if (PluginHost::IAudioPluginPropertyValue* value = chosen->CreateValue(true))
            return value;
    }
    PluginHost::ShowPluginLoadError(m_errors, nullptr, BaseName(file).c_str(), CAUPluginPropertyValue::kFormatText);
    return nullptr;
}

} // namespace Vesk::Audio::AUHost
