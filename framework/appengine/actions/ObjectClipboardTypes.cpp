#include "framework/appengine/actions/ObjectClipboardTypes.h"

#include "framework/appengine/actions/ObjectExportDocument.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::AppEngine {

std::string GetObjectClipboardKind(const Runtime::IDynamicObject* object)
{
    const char* dataType = object != nullptr ? DataModel::Objects::GetObjectTypeId(*object) : nullptr;
    return std::string(kObjectDataText) + (dataType != nullptr ? dataType : "");
}

std::string GetObjectClipboardType(const Runtime::IDynamicObject* object, const std::string& applicativeType)
{
    if (applicativeType == kTextApplicativeType)
        return System::GetTextFormat();
    if (applicativeType == kFilePathApplicativeType)
        return System::GetFileFormat();
    Core::CCharString type;
    Serialization::CObjectClipboard::BuildClipboardType(GetObjectClipboardKind(object).c_str(), applicativeType.c_str(), type);
    return type.GetString();
}

void SetClipboardContext(Containers::CNamedAttributes& attributes, const std::string& applicativeContext)
{
    attributes.Clear();
    if (!applicativeContext.empty())
        attributes.SetValue("ApplicativeContext", applicativeContext.c_str());
}

} // namespace Vesk::AppEngine
