#pragma once
// The object clipboard. Format name: "_TarnwickAudio_-[" + clipboard name +
// "]-" + kind. Data: the compact text of an XML document with root
// "ClipboardData" (attribute mode) holding "DataType" (the class identifier,
// when known) and the object value "Data", followed by one NUL byte.
#include <string>

#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/IObjectClipboard.h"
#include "framework/core/system/IClipboard.h"

namespace Vesk::Serialization {

class CXmlDataObject;

class CObjectClipboard : public IObjectClipboard {
public:
    explicit CObjectClipboard(System::IClipboard* clipboard);
    ~CObjectClipboard() override = default;

    bool Clear() override;
    bool Copy(const ITypeSerializable& object, const char* dataType, const char* clipboardName) override;
    bool Copy(const ISerialize& object, const char* dataType, const char* clipboardName) override;
    bool CanPaste(const char* dataType, const char* clipboardName) override;
    bool CanPasteAs(const char* interfaceId, const char* clipboardName) override;
    bool Paste(IDeSerialize& object, const char* dataType, const char* clipboardName) override;
    void* CreatePasteObject(const char* interfaceId, const char* clipboardName) override;

    void SetContext(const Containers::IConstNamedAttributes* context) { m_context = context; }
    static void BuildClipboardType(const char* kind, const char* clipboardName, Core::CCharString& out);

private:
    bool CopyWithClass(const ISerialize& object, const char* classId, const char* dataType, const char* clipboardName);
    // True when the format is an object format of that clipboard name (any
    // name when null); kind receives the text after "]-".
    static bool ReadFormatParts(const char* format, const char* clipboardName, std::string& kind);
    // The first format that matches (as CanPaste decides), or "" when none does.
    std::string FindPasteFormat(const char* dataType, const char* clipboardName);
    // Parses the format's data (up to its first NUL) into the document.
    bool LoadFormat(const std::string& format, CXmlDataObject& document);
    // The "DataType" of the format's document, "" when absent.
    std::string ReadDataType(const std::string& format);

    System::IClipboard* m_clipboard;
    const Containers::IConstNamedAttributes* m_context = nullptr;
};

} // namespace Vesk::Serialization
