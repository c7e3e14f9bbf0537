/*
 * Loads a file the user opened or dropped, and supplies the class-registry factory that makes such
 * loaders. Load lists the file's plug-ins, lets one be selected, releases the listing and creates
 * the value. The chooser and error display are held by reference from the factory to each loader,
 * so they must outlive both.
 */
#include "audio/pluginhost/vst2/CVSTPluginPropertyLoader.h"

#include <cstring>
#include <memory>
#include <string>

#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/common/SelectShellPlugin.h"
#include "audio/pluginhost/common/ShowPluginLoadError.h"
#include "audio/pluginhost/vst2/CVSTPluginIterator.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/IObjectFactory.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::VSTHost {

namespace {

class CLoaderFactory : public Runtime::IObjectFactory {
public:
    CLoaderFactory(PluginHost::IShellPluginChooser& chooser, PluginHost::IPluginLoadErrorDisplay& errors)
        : m_chooser(chooser), m_errors(errors)
    {
    }
    void* Create(const char* classId, const char* interfaceId) override
    {
        if (!classId || !interfaceId || std::strcmp(classId, CVSTPluginPropertyLoader::ClassId) != 0 ||
            std::strcmp(interfaceId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId) != 0)
            return nullptr;
        // The result travels as void*, so it is cast to the very interface that was asked for
        // before the type is lost.
        return static_cast<DataModel::Objects::IDynamicPropertyValueLoader*>(new CVSTPluginPropertyLoader(m_chooser, m_errors));
    }

private:
    PluginHost::IShellPluginChooser& m_chooser;
    PluginHost::IPluginLoadErrorDisplay& m_errors;
};

} // namespace

bool CVSTPluginPropertyLoader::RegisterFactory(PluginHost::IShellPluginChooser& chooser,
                                               PluginHost::IPluginLoadErrorDisplay& errors)
{
    // The registry gets a bare pointer, so the factory is kept in a static. A later call returns
    // false and its arguments are ignored.
    static std::unique_ptr<CLoaderFactory> factory;
    if (factory)
        return false;
    factory = std::make_unique<CLoaderFactory>(chooser, errors);
    return Runtime::RegisterClass(ClassId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId, factory.get());
}

// Null means either that nothing was chosen, which shows no message, or that an error was shown.
DataModel::Objects::IDynamicPropertyValue* CVSTPluginPropertyLoader::Load(const char* path)
{
    const std::string file = path ? path : "";
    const std::string name = System::GetFileNameWithoutExtension(file.c_str()).GetString();
    CVSTPluginFactoriesIterator plugins(file);
    plugins.First();
    if (!plugins.IsEnd()) {
        std::unique_ptr<PluginHost::IAudioPluginPropertyValueFactory> chosen(
            PluginHost::SelectShellPlugin(m_chooser, nullptr, plugins, System::GetFileNamePart(file.c_str()).GetString()));
        if (!chosen)
            return nullptr;
        // The shell's file is let go before the chosen plug-in loads on its own.
        plugins.Reset();
        // The file is noted only once a value exists. A null value falls through to the same error
        // as a file that lists no plug-ins.
        if (PluginHost::IAudioPluginPropertyValue* value = chosen->CreateValue(true)) {
            // The user chose this file: documents may name it for the rest of the session.
            PluginHost::NoteUserLoadedPlugin(PluginHost::kVSTFormatName, file.c_str());
            return value;
        }
    }
    PluginHost::ShowPluginLoadError(m_errors, nullptr, name.c_str(), CVSTPluginPropertyValue::kFormatText);
    return nullptr;
}

} // namespace Vesk::Audio::VSTHost
