#pragma once
#include "framework/appengine/xmlreader/IXmlAttributeList.h"

namespace Vesk::AppEngine {

enum class EXmlMessage : int { kWarning = 0, kError = 1, kFatalError = 2 };

// Why a document's reading ended before its end, besides its own errors (reported as messages).
enum class EXmlReadFailure : int {
    kMemoryCapExceeded = 0, // the reader would have held more than the session's memory cap
    kOutOfMemory = 1,
    kLibraryError = 2, // the XML library failed (its message is given)
    kInternalError = 3,
    kUnknownError = 4,
};

// What the XML reader reports while it reads one document: strings are UTF-16, NUL-terminated and
// valid during the call. Every call comes from inside IXmlReaderSession::Read, on its thread; none
// may throw.
class IXmlDocumentEvents {
public:
    virtual void OnStartElement(const char16_t* name, const IXmlAttributeList& attributes) = 0;
    virtual void OnEndElement(const char16_t* name) = 0;
    // An entity declared inside the document, and the start of an entity's expansion in content.
    virtual void OnEntityDeclared(const char16_t* name, const char16_t* value) = 0;
    virtual void OnEntityStart(const char16_t* name) = 0;
    virtual void OnMessage(EXmlMessage kind, const char16_t* message, long long line) = 0;
    // The reading stopped by an exception: the library's message (UTF-16) or another text (UTF-8),
    // either of them null.
    virtual void OnReadFailure(EXmlReadFailure failure, const char16_t* libraryMessage, const char* text) = 0;
    // Asked between two tokens of the document: true ends the reading there.
    [[nodiscard]] virtual bool ShouldStop() const = 0;

protected:
    ~IXmlDocumentEvents() = default;
};

} // namespace Vesk::AppEngine
