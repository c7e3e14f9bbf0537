/*
 * Turns a description file into a factory for the plug-in it describes. LoadDescription imports
 * the file into the document, which has the loader as its init factory, builds the result from the
 * slot value found, and empties the document for the next file.
 */
#include "audio/pluginhost/common/PlugDataLoader.h"

#include "audio/plugin/IPreferencesConnect.h"
#include "audio/pluginhost/common/CCloningPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/datamodel/objects/ICustomPropertyInit.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::PluginHost {

namespace {

// Connects each value read to the loader's preferences.
class CPreferencesConnector : public DataModel::Objects::ICustomPropertyInit {
public:
    explicit CPreferencesConnector(const Runtime::INamedObjectsFactory& preferences) : m_preferences(preferences) {}

    void Connect(const DataModel::Objects::IConstCustomPropertyInfo*) override {}
    void Execute(DataModel::Objects::IDynamicPropertyValue& value) override
    {
        // A value that does not answer this interface is left unconnected.
        if (auto* connect =
                static_cast<Plugin::IPreferencesConnect*>(value.QueryInterface(Plugin::IPreferencesConnect::InterfaceId)))
            connect->ConnectPreferences(m_preferences);
    }

private:
    const Runtime::INamedObjectsFactory& m_preferences;
};

} // namespace

PlugDataLoader::PlugDataLoader(const char* searchPaths) : m_document(searchPaths, this) {}

DataModel::Objects::ICustomPropertyInit* PlugDataLoader::CreateCustomPropertyInit()
{
    // The connector keeps a reference to the document's preferences, so it must not outlive this
    // loader.
    return new CPreferencesConnector(m_document.GetPreferences());
}

CCloningPluginPropertyValueFactory* PlugDataLoader::LoadDescription(const char* path)
{
    if (path == nullptr || !m_document.Import(path))
        return nullptr;
    CCloningPluginPropertyValueFactory* factory = nullptr;
    if (const IAudioPluginPropertyValue* value = m_document.GetSlotValue())
        factory = new CCloningPluginPropertyValueFactory(*value, m_document.GetPreferences());
    // The slot value comes from the document, so the factory has to be built from it before this
    // reset.
    m_document.Reset();
    return factory;
}

} // namespace Vesk::Audio::PluginHost
