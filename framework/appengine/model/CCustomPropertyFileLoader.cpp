/*
 * Loads a property value from a file in stages: extension key, path resolution, loader creation,
 * reading, init, then handing the value to the handler and the property. The first three stages
 * can fail before the init or the handler is touched. ResolvePath confines paths to m_folder when
 * one is set.
 */
#include "framework/appengine/model/CCustomPropertyFileLoader.h"

#include "framework/appengine/model/CustomPropertyFileObjects.h"
#include "framework/core/system/Paths.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/graphics/SkinPaths.h"

namespace Vesk::AppEngine {

using DataModel::Objects::IDynamicPropertyValue;
using DataModel::Objects::IDynamicPropertyValueLoader;

CCustomPropertyFileLoader::CCustomPropertyFileLoader(const CModelObjectBuildContext& context,
                                                     DataModel::ICaptureCustomProperty& property)
    : m_property(&property), m_init(context.m_initFactory ? context.m_initFactory->CreateCustomPropertyInit() : nullptr),
      m_handler(property, context.m_invoker), m_folder(context.m_filesFolder != nullptr ? context.m_filesFolder : "")
{
}

CCustomPropertyFileLoader::~CCustomPropertyFileLoader() = default;

void CCustomPropertyFileLoader::SetFolder(const char* folder)
{
    m_folder = folder != nullptr ? folder : "";
}

bool CCustomPropertyFileLoader::Load(const char* path)
{
    const Runtime::INamedObjectsFactory* factory = m_property->GetObjectInfo().GetFactory();
    std::string key;
    std::string resolved;
    // The checks run left to right, so a path is resolved only once a factory and an extension key
    // exist.
    if (factory == nullptr || !CustomPropertyFiles::GetExtensionKey(path, key) || !ResolvePath(path, resolved))
        return false;
    std::unique_ptr<IDynamicPropertyValueLoader> loader(static_cast<IDynamicPropertyValueLoader*>(
        CustomPropertyFiles::CreateFileObject(*factory, key, "_file_loader", IDynamicPropertyValueLoader::InterfaceId)));
    if (!loader)
        return false;
    std::unique_ptr<IDynamicPropertyValue> value(loader->Load(resolved.c_str()));
    if (m_init) {
        m_init->Connect(&m_property->GetInfo());
        if (value)
            m_init->Execute(*value);
    }
    // Reached for a null value too, so a failed read also releases the handler.
    m_handler.Release();
    if (!value)
        return false;
    // The unique_ptr keeps ownership and destroys the value when Load returns.
    SetLoadedValue(value.get());
    return true;
}

void CCustomPropertyFileLoader::SetLoadedValue(IDynamicPropertyValue* value)
{
    // Only the latest value's completion reaches the property.
    m_handler.RegisterWith(value);
    m_property->SetValue(*value);
}

bool CCustomPropertyFileLoader::ResolvePath(const char* path, std::string& out) const
{
    if (m_folder.empty()) {
        out = path;
        return true;
    }
    Core::CCharString name(path);
    // Done first, so that the absolute test and the slash trimming below meet a single separator.
    System::ToForwardSlashes(name);
    if (System::IsAbsolutePath(name.GetString())) {
        System::NormalizePath(name);
        // With the folder "/skins/a", the path "/skins/a/wav/x.wav" goes on as "wav/x.wav", while
        // one that cannot be made relative is refused here.
        if (!System::MakeRelativePath(name, m_folder.c_str()))
            return false;
    }
    std::string relative = name.GetString();
    // Strips leading slashes, so "/wav/x.wav" becomes "wav/x.wav"; a name of slashes alone becomes
    // empty, since npos erases everything.
    relative.erase(0, relative.find_first_not_of('/'));
    // Relative names get no ".." check above, so their confinement to the folder rests on this
    // call.
    return Graphics::ResolveSkinPath(m_folder, relative, out, nullptr);
}

} // namespace Vesk::AppEngine
