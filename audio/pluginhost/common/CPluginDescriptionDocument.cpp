/*
 * Saves one slot value to a description file and loads it back by way of a custom property wrapped
 * in persistent objects. The constructor links the property's loader object into a group and
 * builds the group's own object, which Export and Import hand to the engine's save and load
 * functions. Export passes its value through the property and clears it again, while Import leaves
 * the result there for GetSlotValue.
 */
#include "audio/pluginhost/common/CPluginDescriptionDocument.h"

#include "audio/pluginhost/common/IAudioPluginPropertyValue.h"
#include "framework/appengine/actions/ObjectExportDocument.h"
#include "framework/appengine/model/CModelObjectBuildContext.h"
#include "framework/appengine/model/ModelObjectBuilders.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr const char* kApplicativeType = "AudioPlugin";
constexpr const char* kApplicativeContext = "Template";
constexpr const char* kPropertyName = "plugin";
constexpr const char* kSearchPathsItem = "vst_plugins_path";

} // namespace

CPluginDescriptionDocument::CPluginDescriptionDocument(const char* vstSearchPaths,
                                                       DataModel::Objects::ICustomPropertyInitFactory* init)
    : m_property(init)
{
    const DataModel::Objects::CStringInfo paths(kSearchPathsItem, nullptr, vstSearchPaths != nullptr ? vstSearchPaths : "");
    (void)m_preferences.AddString(kSearchPathsItem, paths);
    AppEngine::CModelObjectBuildContext context;
    context.m_initFactory = init;
    m_propertyObject.reset(AppEngine::CreateCustomPropertyLoaderObject(context, &m_property, false));
    (void)m_group.AddObject(kPropertyName, m_propertyObject.get());
    m_groupObject.reset(AppEngine::CreateGroupObject(context, &m_group, false));
}

CPluginDescriptionDocument::~CPluginDescriptionDocument()
{
    // The group entry is a raw pointer to what m_propertyObject owns. Members die in reverse
    // order, m_propertyObject before m_group, so the entry has to go here or the group would
    // briefly hold a dangling pointer.
    m_groupObject.reset();
    m_group.RemoveObject(kPropertyName);
}

bool CPluginDescriptionDocument::Export(const IAudioPluginPropertyValue& value, const char* path)
{
    m_property.SetValue(value);
    const bool written = AppEngine::SaveObjectToFile(*m_groupObject, path, kApplicativeType, kApplicativeContext, nullptr);
    // Runs after a failed write too, so an exported value never lingers to be taken for an
    // imported one.
    Reset();
    return written;
}

bool CPluginDescriptionDocument::Import(const char* path)
{
    // The value restores its description without loading the plug-in.
    Containers::CNamedAttributes attributes;
    attributes.SetValue("loadExternalResources", "false");
    // Nothing is reset on failure, so callers must go by the answer and not by what GetSlotValue
    // then returns.
    return AppEngine::LoadObjectFromFile(*m_groupObject, path, kApplicativeType, kApplicativeContext, &attributes);
}

const IAudioPluginPropertyValue* CPluginDescriptionDocument::GetSlotValue() const
{
    return static_cast<const IAudioPluginPropertyValue*>(
        m_property.GetValue().QueryInterfaceConst(IAudioPluginPropertyValue::InterfaceId));
}

void CPluginDescriptionDocument::Reset()
{
    m_property.SetValue(m_property.GetInfo().GetDefault());
}

} // namespace Vesk::Audio::PluginHost
