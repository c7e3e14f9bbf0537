/*
 * Loads clipboard data into a model object, as text, as a file path or through CObjectClipboard,
 * depending on the applicative type. SetObject comes first and computes the data type that is
 * listed and, for text and paths, looked up on the clipboard. CanPaste only asks whether matching
 * data is present, while LoadData wraps the actual read in LoadInto with a capture and a temporary
 * zero in the alive parameter. The object and the alive parameter are held as bare pointers, and
 * Disconnect clears only the object.
 */
#include "framework/appengine/actions/CObjectDataReceiver.h"

#include <memory>

#include "framework/appengine/actions/ObjectClipboardTypes.h"
#include "framework/appengine/actions/ObjectExportDocument.h"
#include "framework/core/serialization/CObjectClipboard.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/ValueText.h"
#include "framework/datamodel/objects/ObjectPersistence.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"
#include "framework/gui/input/CTypeNamesIterator.h"

namespace Vesk::AppEngine::GUIActions {

namespace {

// Reads "content" into the object, as from an object export document.
class CContentDeSerializer : public Serialization::IDeSerialize {
public:
    explicit CContentDeSerializer(Runtime::IDynamicObject& object) : m_object(object) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        // The key is the one CObjectDataProvider writes under, so both sides have to change
        // together.
        return DataModel::Objects::ReadObjectValue(stream, kContentKey, m_object,
                                                   &DataModel::CDataModelPersistencyPolicy::GetInstance());
    }

private:
    Runtime::IDynamicObject& m_object;
};

template <class I>
I* FaceOf(Runtime::IDynamicObject& object)
{
    return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::Id()));
}

} // namespace

CObjectDataReceiver::CObjectDataReceiver(std::string applicativeContext, std::string applicativeType)
    : m_applicativeContext(std::move(applicativeContext)), m_applicativeType(std::move(applicativeType))
{
}

void CObjectDataReceiver::SetObject(Runtime::IDynamicObject* object)
{
    m_object = object;
    m_dataType = GetObjectClipboardType(object, m_applicativeType);
}

Containers::IConstValueIterator<const char*>* CObjectDataReceiver::CreateTypesIterator()
{
    return new GUI::CTypeNamesIterator({m_dataType});
}

bool CObjectDataReceiver::CanPaste(System::IClipboard& clipboard)
{
    // Text and paths are matched by format name alone, so LoadData can still return false after a
    // yes here, for instance when the object has no face that takes the value.
    if (m_applicativeType == kTextApplicativeType || m_applicativeType == kFilePathApplicativeType)
        return clipboard.HasFormat(m_dataType.c_str());
    Serialization::CObjectClipboard objects(&clipboard);
    Containers::CNamedAttributes context;
    SetClipboardContext(context, m_applicativeContext);
    if (!m_applicativeContext.empty())
        objects.SetContext(&context);
    return objects.CanPaste(GetObjectClipboardKind(m_object).c_str(), m_applicativeType.c_str());
}

bool CObjectDataReceiver::LoadData(System::IClipboard& clipboard)
{
    if (m_object == nullptr)
        return false;
    auto* capture = static_cast<Core::ICapture*>(m_object->GetMember(DataModel::Objects::kCaptureId));
    // The capture is optional: an object without that member is loaded with no bracket around the
    // change.
    if (capture != nullptr)
        capture->BeginCapture();
    // Only a parameter that was non-zero is switched, so 1 goes to 0 and back to 1, while one
    // already at 0 is still 0 afterwards.
    const bool wakeAfter = m_alive != nullptr && m_alive->GetValue() != 0.0;
    if (wakeAfter)
        m_alive->SetValue(0.0);
    // The result is kept rather than returned at once, so that a failed load also restores the
    // alive parameter and then ends the capture, in the reverse order of the setup.
    const bool loaded = LoadInto(clipboard, *m_object);
    if (wakeAfter)
        m_alive->SetValue(1.0);
    if (capture != nullptr)
        capture->EndCapture();
    return loaded;
}

bool CObjectDataReceiver::LoadInto(System::IClipboard& clipboard, Runtime::IDynamicObject& object)
{
    if (m_applicativeType == kTextApplicativeType || m_applicativeType == kFilePathApplicativeType) {
        char* raw = nullptr;
        // Both copy the clipboard's bytes no further than its byte count.
        const bool present =
            m_applicativeType == kTextApplicativeType ? System::GetText(clipboard, &raw) : System::GetFilePath(clipboard, &raw);
        // Ownership is taken before the checks, so the buffer is freed on the early return too.
        const std::unique_ptr<char[]> text(raw);
        if (!present || text == nullptr)
            return false;
        if (auto* string = FaceOf<DataModel::ICaptureString>(object)) {
            string->SetValue(text.get());
            return true;
        }
        // A path can only go into a string; text may also set a parameter, provided
        // SetValueFromText accepts it.
        auto* param = m_applicativeType == kTextApplicativeType ? FaceOf<DataModel::ICaptureParam>(object) : nullptr;
        return param != nullptr && DataModel::SetValueFromText(*param, text.get());
    }
    Serialization::CObjectClipboard objects(&clipboard);
    Containers::CNamedAttributes context;
    SetClipboardContext(context, m_applicativeContext);
    if (!m_applicativeContext.empty())
        objects.SetContext(&context);
    CContentDeSerializer reader(object);
    // Context, kind and applicative type are set up as in CanPaste and in the provider's Copy; a
    // change to one of them belongs in all three places.
    return objects.Paste(reader, GetObjectClipboardKind(&object).c_str(), m_applicativeType.c_str());
}

} // namespace Vesk::AppEngine::GUIActions
