#include "framework/core/system/CClipboard.h"

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/core/CCharString.h"
#include "framework/core/system/CAutoreleasePool.h"
#include "framework/core/system/CNSDataBuffer.h"
#include "framework/core/system/COSXClipboardFormatsIter.h"
#include "framework/core/system/StringConversion.h"
#include "platform/corefoundation/CFString.h"
#include "platform/corefoundation/CFURL.h"

namespace Vesk::System {

namespace AppKit = Platform::AppKit;
namespace CF = Platform::CF;

namespace {

bool IsAsciiAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool LooksLikeTypeIdentifier(const char* name)
{
    if (!name || !IsAsciiAlnum(name[0]))
        return false;
    bool dot = false;
    for (const char* p = name; *p; ++p) {
        if (*p == '.')
            dot = true;
        else if (!IsAsciiAlnum(*p) && *p != '-')
            return false;
    }
    return dot;
}

} // namespace

CClipboard::CClipboard(AppKit::CPasteboard* pasteboard) : m_pasteboard(pasteboard ? pasteboard : AppKit::CPasteboard::General())
{
    m_pasteboard->RetainRef();
}

CClipboard::~CClipboard()
{
    CF::Release(m_pasteboard);
}

std::string CClipboard::FormatToPasteboardType(const char* format)
{
    if (LooksLikeTypeIdentifier(format))
        return format;
    std::string type = AppKit::CreateDynamicTypeForPboardType(format);
    return type.empty() ? std::string(format ? format : "") : type;
}

bool CClipboard::Clear()
{
    m_pasteboard->ClearContents();
    return true;
}

bool CClipboard::SetData(const void* bytes, int32_t length, const char* format)
{
    GUI::CAutoreleasePool::CScope pool;
    if (!format || length < 0 || (!bytes && length > 0))
        return false;
    std::string type = FormatToPasteboardType(format);
    m_pasteboard->AddType(type);
    return m_pasteboard->SetData(type, bytes, static_cast<size_t>(length));
}

bool CClipboard::HasFormat(const char* format)
{
    GUI::CAutoreleasePool::CScope pool;
    return format && m_pasteboard->HasType(FormatToPasteboardType(format));
}

long CClipboard::GetChangeCount()
{
    return m_pasteboard->GetChangeCount();
}

Core::IConstBuffer* CClipboard::GetData(const char* format)
{
    if (!format)
        return nullptr;
    std::vector<uint8_t> bytes;
    if (!m_pasteboard->GetData(FormatToPasteboardType(format), bytes))
        return nullptr;
    return new CNSDataBuffer(std::move(bytes));
}

Containers::IConstValueIterator<const char*>* CClipboard::NewFormatsIterator()
{
    return new COSXClipboardFormatsIter(m_pasteboard->GetTypes());
}

IClipboard& GetClipboard()
{
    static CClipboard clipboard(nullptr);
    return clipboard;
}

const char* GetTextFormat()
{
    return "public.utf8-plain-text";
}

bool HasText()
{
    return GetClipboard().HasFormat(GetTextFormat());
}

bool SetText(const char* text)
{
    return SetText(GetClipboard(), text);
}

bool SetText(IClipboard& clipboard, const char* text)
{
    if (!text)
        return false;
    return clipboard.SetData(text, static_cast<int32_t>(std::strlen(text)), GetTextFormat());
}

bool GetText(char** text)
{
    return GetText(GetClipboard(), text);
}

bool GetText(IClipboard& clipboard, char** text)
{
    if (text)
        *text = nullptr;
    Core::IConstBuffer* data = clipboard.GetData(GetTextFormat());
    if (!data)
        return false;
    if (text) {
        auto size = static_cast<size_t>(data->GetSize());
        *text = new char[size + 1];
        if (size > 0)
            std::memcpy(*text, data->GetData(), size);
        (*text)[size] = '\0';
    }
    delete data;
    return true;
}

const char* GetFileFormat()
{
    return "public.file-url";
}

bool HasFile()
{
    return GetClipboard().HasFormat(GetFileFormat());
}

bool SetFilePath(const char* path)
{
    return SetFilePath(GetClipboard(), path);
}

bool SetFilePath(IClipboard& clipboard, const char* path)
{
    if (!path)
        return false;
    CF::CFURLRef url = CF::URLCreateFileURLFromPOSIXPath(path, false);
    if (!url)
        return false;
    const char* text = CF::URLGetText(url);
    bool stored = clipboard.SetData(text, static_cast<int32_t>(std::strlen(text)), GetFileFormat());
    CF::Release(url);
    return stored;
}

bool GetFilePath(char** path)
{
    return GetFilePath(GetClipboard(), path);
}

bool GetFilePath(IClipboard& clipboard, char** path)
{
    if (!path)
        return false;
    *path = nullptr;
    Core::IConstBuffer* data = clipboard.GetData(GetFileFormat());
    if (!data)
        return false;
    std::string text(static_cast<const char*>(data->GetData()) ? static_cast<const char*>(data->GetData()) : "",
                     static_cast<size_t>(data->GetSize()));
    delete data;
    if (text.find('\0') != std::string::npos)
        return false;
    CF::CFStringRef urlString = CF::StringCreateWithUTF8(text.c_str());
    if (!urlString)
        return false;
    Core::CCharString utf8;
    bool converted = GUI::ConvertCFStringToUTF8(urlString, utf8);
    CF::Release(urlString);
    if (!converted)
        return false;
    CF::CFURLRef url = CF::URLCreateWithText(utf8.GetString());
    std::string posix;
    bool ok = url && CF::URLCopyPOSIXPath(url, posix);
    CF::Release(url);
    if (!ok)
        return false;
    *path = Core::DuplicateText(posix.c_str());
    return true;
}

char* PasteboardTypeToFormat(const char* type)
{
    if (!LooksLikeTypeIdentifier(type) || std::strncmp(type, "dyn.", 4) != 0)
        return nullptr;
    std::string name;
    if (!AppKit::CopyPboardTypeOfDynamicType(type, name))
        return nullptr;
    return Core::DuplicateText(name.c_str());
}

} // namespace Vesk::System
