#pragma once
// Telling the parser's own attribute sets, which it reads in place, from others at every element.
#include "framework/appengine/parser/CXMLNamedAttributes.h"

#include <typeinfo>

namespace Vesk::AppEngine {

// The attributes as a flat set when they are one (the reader's and the replayed elements' sets
// included), or null. Every element asks, so the two exact types the parser makes are told by
// their type information alone: a cast from the interface, a virtual base, walks the class
// hierarchy each time. Other types derived from the flat set take that cast.
inline const Containers::CNamedAttributes* AsFlatAttributes(const Containers::IConstNamedAttributes& attributes)
{
    const std::type_info& type = typeid(attributes);
    // The whole object starts at its most derived type's address, whatever base refers to it.
    const void* whole = dynamic_cast<const void*>(&attributes);
    if (type == typeid(Containers::CNamedAttributes))
        return static_cast<const Containers::CNamedAttributes*>(whole);
    if (type == typeid(CXMLNamedAttributes))
        return static_cast<const CXMLNamedAttributes*>(whole);
    return dynamic_cast<const Containers::CNamedAttributes*>(&attributes);
}

} // namespace Vesk::AppEngine
