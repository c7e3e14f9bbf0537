#pragma once
// The clipboard over a pasteboard (here the in-process one). Format names that
// look like type identifiers ("public.utf8-plain-text") are used as pasteboard
// types unchanged; any other name is stored under the dynamic type identifier
// derived from it.
#include "framework/core/system/IClipboard.h"
#include "platform/appkit/Pasteboard.h"

namespace Vesk::System {

// Every method may be called from any thread (see IClipboard).
class CClipboard : public IClipboard {
public:
    // Null means the general pasteboard. The pasteboard is retained.
    // Any thread.
    explicit CClipboard(Platform::AppKit::CPasteboard* pasteboard = nullptr);
    ~CClipboard() override;
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    bool Clear() override;
    bool SetData(const void* bytes, int32_t length, const char* format) override;
    bool HasFormat(const char* format) override;
    long GetChangeCount() override;
    Core::IConstBuffer* GetData(const char* format) override;
    Containers::IConstValueIterator<const char*>* NewFormatsIterator() override;

    // The pasteboard type that stands for a format name.
    // Any thread.
    static std::string FormatToPasteboardType(const char* format);

private:
    Platform::AppKit::CPasteboard* m_pasteboard;
};

// The helpers below work on the process-wide clipboard; each may be called from any thread.

// The process-wide clipboard over the general pasteboard.
// Any thread.
IClipboard& GetClipboard();

// "public.utf8-plain-text".
// Any thread.
const char* GetTextFormat();
// Any thread.
bool HasText();
// The text's bytes without the NUL.
// Any thread.
bool SetText(const char* text);
// *text receives a new[] copy of the text plus a NUL (null when absent); true when present.
// Any thread.
bool GetText(char** text);
// The same on the given clipboard. Any thread.
bool SetText(IClipboard& clipboard, const char* text);
bool GetText(IClipboard& clipboard, char** text);

// "public.file-url".
// Any thread.
const char* GetFileFormat();
// Any thread.
bool HasFile();
// Stores the file URL of a POSIX path; false for a null or relative path.
// Any thread.
bool SetFilePath(const char* path);
// *path receives the POSIX path of the stored file URL (new[]); false when any step fails.
// Any thread.
bool GetFilePath(char** path);
// The same on the given clipboard. Any thread.
bool SetFilePath(IClipboard& clipboard, const char* path);
bool GetFilePath(IClipboard& clipboard, char** path);

// The format name behind a dynamic type identifier ("dyn." ...), new[]; null for any other type.
// Any thread.
char* PasteboardTypeToFormat(const char* type);

} // namespace Vesk::System
