/*
 * Writes a model object's value to the clipboard in one of three forms selected by the applicative
 * type: plain text, a file path or a serialized value. SetObject comes first, because it fixes
 * both the object and the single type name that CreateTypesIterator lists and SaveDataForType
 * accepts. The serialized form goes through CObjectClipboard, which is given a CContentSerializer
 * wrapped around the object. Only a bare pointer is kept, so Disconnect or another SetObject has
 * to come before the object is destroyed.
 */
#include "framework/appengine/actions/CObjectDataProvider.h"

#include <memory>

#include "framework/appengine/actions/ObjectClipboardTypes.h"
#include "framework/appengine/actions/ObjectExportDocument.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/ObjectPersistence.h"
#include "framework/gui/input/CTypeNamesIterator.h"

namespace Vesk::AppEngine {

namespace {

// The object's value as "content", as in an object export document.
class CContentSerializer : public Serialization::ISerialize {
public:
    explicit CContentSerializer(const Runtime::IDynamicObject& object) : m_object(object) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        return DataModel::Objects::WriteObjectValue(stream, kContentKey, m_object,
                                                    &DataModel::CDataModelPersistencyPolicy::GetInstance());
    }

private:
    const Runtime::IDynamicObject& m_object;
};

template <class I>
I* FaceOf(Runtime::IDynamicObject& object)
{
    // The id and the cast both use I, so the pointer is read as the interface that was asked for;
    // callers take null to mean the object lacks it.
    return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::Id()));
}

} // namespace

CObjectDataProvider::CObjectDataProvider(std::string applicativeContext, std::string applicativeType)
    : m_applicativeContext(std::move(applicativeContext)), m_applicativeType(std::move(applicativeType))
{
}

void CObjectDataProvider::SetObject(Runtime::IDynamicObject* object)
{
    m_object = object;
    m_dataType = GetObjectClipboardType(object, m_applicativeType);
}

Containers::IConstValueIterator<const char*>* CObjectDataProvider::CreateTypesIterator()
{
    return new GUI::CTypeNamesIterator({m_dataType});
}

bool CObjectDataProvider::SaveDataForType(System::IClipboard& clipboard, const char* type)
{
    if (m_object == nullptr || (type != nullptr && m_dataType != type))
        return false;
    if (m_applicativeType == kTextApplicativeType) {
        // The string face wins when an object has both faces, and a null string goes out as empty
        // text.
        if (auto* string = FaceOf<DataModel::IConstCaptureString>(*m_object))
            return System::SetText(clipboard, string->GetValue() != nullptr ? string->GetValue() : "");
        if (auto* param = FaceOf<DataModel::IConstCaptureParam>(*m_object)) {
            const std::unique_ptr<char[]> text(param->GetValueText());
            return System::SetText(clipboard, text != nullptr ? text.get() : "");
        }
        // An object with neither face saves nothing; it does not fall back to the serialized form.
        return false;
    }
    if (m_applicativeType == kFilePathApplicativeType) {
        auto* string = FaceOf<DataModel::IConstCaptureString>(*m_object);
        return string != nullptr && System::SetFilePath(clipboard, string->GetValue());
    }
    Serialization::CObjectClipboard objects(&clipboard);
    Containers::CNamedAttributes context;
    SetClipboardContext(context, m_applicativeContext);
    if (!m_applicativeContext.empty())
        objects.SetContext(&context);
    // The serializer and the kind string are temporaries that live until this statement ends.
    return objects.Copy(CContentSerializer(*m_object), GetObjectClipboardKind(m_object).c_str(), m_applicativeType.c_str());
}

} // namespace Vesk::AppEngine
