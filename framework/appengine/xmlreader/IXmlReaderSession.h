#pragma once
#include "framework/appengine/xmlreader/IXmlDocumentEvents.h"

#include <cstddef>

namespace Vesk::AppEngine {

// Limits of one session, for every document it reads.
struct SXmlReaderLimits {
    // Memory the reader may hold at once, over every document the session is reading (documents
    // read from inside another's events nest).
    std::size_t maxMemoryBytes;
    unsigned maxEntityExpansions;
};

// The documents of one parser: reads them with validation, external DTDs and outside entities
// off. Read may be called again from inside the events of the document it is reading (the
// inner document is read whole before the outer one goes on). One thread at a time.
class IXmlReaderSession {
public:
    // Reads the document in bytes (its encoding as its declaration says); false when it did not
    // read to its end: a fatal error, a stop asked by the events or a failure reported to them.
    virtual bool Read(const void* bytes, std::size_t length, IXmlDocumentEvents& events) = 0;
    // The line of the innermost document being read; 0 outside a reading.
    [[nodiscard]] virtual long long GetLineNumber() const = 0;
    // Ends the session (not while it reads).
    virtual void Destroy() = 0;

protected:
    ~IXmlReaderSession() = default;
};

} // namespace Vesk::AppEngine
