#include "framework/core/serialization/CObjectClipboard.h"

#include <cstring>
#include <memory>

#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CXmlDataObject.h"

namespace Vesk::Serialization {

namespace {

constexpr char kPrefix[] = "_TarnwickAudio_-[";
constexpr char kSeparator[] = "]-";
constexpr char kRoot[] = "ClipboardData";
constexpr char kDataType[] = "DataType";
constexpr char kData[] = "Data";

// Walks the clipboard's formats in order until visit answers true; returns that format or "".
template <typename Visit>
std::string FindFormat(System::IClipboard* clipboard, Visit visit)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> it(clipboard->NewFormatsIterator());
    if (!it)
        return std::string();
    for (it->First(); !it->IsEnd(); it->Next()) {
        const char* format = it->GetValue();
        if (format && visit(format))
            return format;
    }
    return std::string();
}

} // namespace

CObjectClipboard::CObjectClipboard(System::IClipboard* clipboard) : m_clipboard(clipboard) {}

void CObjectClipboard::BuildClipboardType(const char* kind, const char* clipboardName, Core::CCharString& out)
{
    out.SetString(kPrefix);
    out.Append(clipboardName);
    out.Append(kSeparator);
    out.Append(kind);
}

bool CObjectClipboard::ReadFormatParts(const char* format, const char* clipboardName, std::string& kind)
{
    const size_t prefixLength = sizeof(kPrefix) - 1;
    if (!format || std::strncmp(format, kPrefix, prefixLength) != 0)
        return false;
    const char* name = format + prefixLength;
    const char* separator = std::strstr(name, kSeparator);
    if (!separator)
        return false;
    if (clipboardName && (std::strlen(clipboardName) != static_cast<size_t>(separator - name) ||
                          std::strncmp(name, clipboardName, static_cast<size_t>(separator - name)) != 0))
        return false;
    kind = separator + sizeof(kSeparator) - 1;
    return true;
}

bool CObjectClipboard::Clear()
{
    return m_clipboard && m_clipboard->Clear();
}

bool CObjectClipboard::Copy(const ITypeSerializable& object, const char* dataType, const char* clipboardName)
{
    return CopyWithClass(object, object.GetTypeId(), dataType, clipboardName);
}

bool CObjectClipboard::Copy(const ISerialize& object, const char* dataType, const char* clipboardName)
{
    return CopyWithClass(object, nullptr, dataType, clipboardName);
}

bool CObjectClipboard::CopyWithClass(const ISerialize& object, const char* classId, const char* dataType,
                                     const char* clipboardName)
{
    if (!m_clipboard)
        return false;
    Core::CCharString format;
    BuildClipboardType(dataType ? dataType : classId, clipboardName, format);
    CXmlDataObject document(kRoot, CXmlBaseDataObject::eAttributeMode);
    document.SetContext(m_context);
    if (classId && !document.WriteString(kDataType, classId))
        return false;
    if (!document.WriteObject(kData, object))
        return false;
    char* text = nullptr;
    document.SaveToText(text);
    std::unique_ptr<char[]> owned(text);
    if (!text)
        return false;
    // The text and its NUL.
    const size_t length = std::strlen(text) + 1;
    return m_clipboard->SetData(text, static_cast<int32_t>(length), format.GetString());
}

std::string CObjectClipboard::FindPasteFormat(const char* dataType, const char* clipboardName)
{
    return FindFormat(m_clipboard, [&](const char* format) {
        std::string kind;
        if (!ReadFormatParts(format, clipboardName, kind))
            return false;
        if (!dataType)
            return true;
        return kind == dataType || Runtime::IsClassRegistered(kind.c_str(), dataType);
    });
}

bool CObjectClipboard::CanPaste(const char* dataType, const char* clipboardName)
{
    return m_clipboard && !FindPasteFormat(dataType, clipboardName).empty();
}

bool CObjectClipboard::LoadFormat(const std::string& format, CXmlDataObject& document)
{
    std::unique_ptr<Core::IConstBuffer> data(m_clipboard->GetData(format.c_str()));
    if (!data || !data->GetData() || data->GetSize() <= 0)
        return false;
    const char* bytes = static_cast<const char*>(data->GetData());
    const size_t size = static_cast<size_t>(data->GetSize());
    const void* nul = std::memchr(bytes, '\0', size);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : size;
    document.SetContext(m_context);
    return document.LoadFromText(bytes, static_cast<long long>(length));
}

std::string CObjectClipboard::ReadDataType(const std::string& format)
{
    CXmlDataObject document(kRoot, CXmlBaseDataObject::eAttributeMode);
    if (!LoadFormat(format, document))
        return std::string();
    char* text = nullptr;
    if (!document.ReadString(kDataType, text) || !text) {
        delete[] text;
        return std::string();
    }
    std::string classId = text;
    delete[] text;
    return classId;
}

bool CObjectClipboard::Paste(IDeSerialize& object, const char* dataType, const char* clipboardName)
{
    if (!m_clipboard)
        return false;
    std::string format = FindPasteFormat(dataType, clipboardName);
    if (format.empty())
        return false;
    CXmlDataObject document(kRoot, CXmlBaseDataObject::eAttributeMode);
    if (!LoadFormat(format, document))
        return false;
    return document.ReadObject(kData, object);
}

bool CObjectClipboard::CanPasteAs(const char* interfaceId, const char* clipboardName)
{
    if (!m_clipboard || !interfaceId)
        return false;
    bool answer = false;
    FindFormat(m_clipboard, [&](const char* format) {
        std::string kind;
        if (!ReadFormatParts(format, clipboardName, kind))
            return false;
        if (Runtime::IsClassRegistered(kind.c_str(), interfaceId)) {
            answer = true;
            return true;
        }
        if (kind == interfaceId) {
            std::string classId = ReadDataType(format);
            answer = !classId.empty() && Runtime::IsClassRegistered(classId.c_str(), interfaceId);
            return true;
        }
        return false;
    });
    return answer;
}

void* CObjectClipboard::CreatePasteObject(const char* interfaceId, const char* clipboardName)
{
    if (!m_clipboard || !interfaceId)
        return nullptr;
    std::string format = FindFormat(m_clipboard, [&](const char* candidate) {
        std::string kind;
        return ReadFormatParts(candidate, clipboardName, kind) &&
               (kind == interfaceId || Runtime::IsClassRegistered(kind.c_str(), interfaceId));
    });
    if (format.empty())
        return nullptr;
    std::string classId = ReadDataType(format);
    if (classId.empty())
        return nullptr;
    return Runtime::CreateObject(classId.c_str(), interfaceId);
}

} // namespace Vesk::Serialization
