#pragma once

namespace Vesk::Runtime {

// Makes objects by (class identifier, interface identifier). Identifiers are GUID texts in braces,
// compared byte-exact: their letter case is part of them.
class IObjectFactory {
public:
    // The new object already converted to the interface pointer, as an untyped pointer; null when
    // this factory does not make that pair. The caller owns the object.
    virtual void* Create(const char* classId, const char* interfaceId) = 0;
    virtual ~IObjectFactory() = default;
};

} // namespace Vesk::Runtime
