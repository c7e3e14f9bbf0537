#pragma once
#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::AppEngine {

// Receives a stream of element starts and ends: the face through which recorded markup (templates,
// REPEAT bodies, recorded content) is replayed into a parser. Main thread.
class IParserElementHandler {
public:
    virtual bool OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes) = 0;
    virtual bool OnEndElement(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
};

} // namespace Vesk::AppEngine
