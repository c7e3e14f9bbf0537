#pragma once
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Serialization {

// A serializable object of a registered class: readers use the identifier to create an object of
// the right class through the class registry before reading its content.
class ITypeSerializable : public virtual ISerializable {
public:
    // The class identifier (a GUID text in braces), or null when the object has none.
    virtual const char* GetTypeId() const = 0;
};

} // namespace Vesk::Serialization
