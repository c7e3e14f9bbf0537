#include "audio/pluginhost/vst3/CVST3PluginPropertyLoader.h"

#include <cstring>
#include <memory>
#include <string>

#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "audio/pluginhost/common/SelectShellPlugin.h"
#include "audio/pluginhost/common/ShowPluginLoadError.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginIterator.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VST3Host {

namespace {

class CLoaderFactory : public Runtime::IObjectFactory {
public:
    CLoaderFactory(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors)
        : m_chooser(chooser), m_errors(errors)
    {
    }
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (classId == nullptr || interfaceId == nullptr || std::strcmp(classId, CVST3PluginPropertyLoader::ClassId) != 0 ||
            std::strcmp(interfaceId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId) != 0)
            return nullptr;
        return static_cast<DataModel::Objects::IDynamicPropertyValueLoader*>(new CVST3PluginPropertyLoader(m_chooser, m_errors));
    }

private:
    PluginHost::IShellPluginChooser& m_chooser;
    PluginHost::IPluginLoadErrorDisplay& m_errors;
};

} // namespace

bool CVST3PluginPropertyLoader::RegisterFactory(PluginHost::IShellPluginChooser& chooser,
                                                PluginHost::IPluginLoadErrorDisplay& errors)
{
    static std::unique_ptr<CLoaderFactory> factory;
    if (factory)
        return false;
    factory = std::make_unique<CLoaderFactory>(chooser, errors);
    return Runtime::RegisterClass(ClassId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId, factory.get());
}

DataModel::Objects::IDynamicPropertyValue* CVST3PluginPropertyLoader::Load(const char* path)
{
    const std::string file = path != nullptr ? path : "";
    CVST3PluginIterator classes(file);
    classes.First();
    if (!classes.IsEnd()) {
        std::unique_ptr<PluginHost::IAudioPluginPropertyValueFactory> chosen(
            PluginHost::SelectShellPlugin(m_chooser, nullptr, classes, System::GetFileNamePart(file.c_str()).GetString()));
        if (!chosen)
            return nullptr;
        if (PluginHost::IAudioPluginPropertyValue* value = chosen->CreateValue(true))
            return value;
    }
    PluginHost::ShowPluginLoadError(m_errors, nullptr, System::GetFileNameWithoutExtension(file.c_str()).GetString(),
                                    CVST3PluginAdapter::kFormatName);
    return nullptr;
}

} // namespace Vesk::Audio::VST3Host
