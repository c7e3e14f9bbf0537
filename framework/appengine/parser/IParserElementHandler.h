#pragma once
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/containers/SubstituteNames.h"

namespace Vesk::AppEngine {

// Receives a stream of element starts and ends: the face through which recorded markup (templates,
// REPEAT bodies, recorded content) is replayed into a parser. Main thread.
class IParserElementHandler {
public:
    // values: what the attributes' values are, which the replay knows without reading them.
    virtual bool OnStartElement(const char* name, const Containers::IConstNamedAttributes& attributes,
                                const Containers::SValuesSummary& values) = 0;
    virtual bool OnEndElement(const char* name) = 0;
    virtual ~IParserElementHandler() = default;
    // A recorded element one of whose attribute values would pass Containers::kMaxSubstitutedLength
    // once the replay's parameters are substituted: it is left out of the replay with its content,
    // and the handler hears of it here.
    virtual void OnElementTooLong(const char* name) { (void)name; }
};

} // namespace Vesk::AppEngine
