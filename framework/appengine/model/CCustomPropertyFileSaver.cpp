/*
 * Picks a saver by the extension of the target path, asking the property's own metadata factory
 * for it, and lets that saver write the property's current value.
 */
#include "framework/appengine/model/CCustomPropertyFileSaver.h"

#include <memory>

#include "framework/appengine/model/CustomPropertyFileObjects.h"
#include "framework/datamodel/objects/IDynamicPropertyValueSaver.h"

namespace Vesk::AppEngine {

bool CCustomPropertyFileSaver::Save(const char* path)
{
    using DataModel::Objects::IDynamicPropertyValueSaver;
    const Runtime::INamedObjectsFactory* factory = m_property->GetObjectInfo().GetFactory();
    std::string key;
    if (factory == nullptr || !CustomPropertyFiles::GetExtensionKey(path, key))
        return false;
    // The saver is created for this one call and deleted on return, so no state passes from one
    // save to the next.
    std::unique_ptr<IDynamicPropertyValueSaver> saver(static_cast<IDynamicPropertyValueSaver*>(
        CustomPropertyFiles::CreateFileObject(*factory, key, "_file_saver", IDynamicPropertyValueSaver::InterfaceId)));
    if (!saver)
        return false;
    return saver->Save(m_property->GetValue(), path);
}

} // namespace Vesk::AppEngine
