#pragma once
#include "framework/core/containers/IConstNamedAttributes.h"

#include <cstddef>

namespace Vesk::AppEngine {

// Receives a stream of element starts and ends: the face through which recorded markup (templates,
// REPEAT bodies, recorded content) is replayed into a parser. Main thread.
class IParserElementHandler {
public:
    // valueBytes: the total length of the attributes' values, which the replay knows without
    // measuring them.
    virtual bool OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes,
                                std::size_t valueBytes) = 0;
    virtual bool OnEndElement(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
    // A recorded element one of whose attribute values would pass Containers::kMaxSubstitutedLength
    // once the replay's parameters are substituted: it is left out of the replay with its content,
    // and the handler hears of it here.
    virtual void OnElementTooLong(const char* name) { (void)name; }
};

} // namespace Vesk::AppEngine
