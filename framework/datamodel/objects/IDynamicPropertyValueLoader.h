#pragma once

namespace Vesk::DataModel::Objects {

class IDynamicPropertyValue;

// Turns a file into a custom property value (an audio file into audio data, for instance).
// Loaders are made by name through the metadata of a property's record.
class IDynamicPropertyValueLoader {
public:
    static constexpr const char* InterfaceId = "{B65A11D7-5588-436B-9418-4E0C965068B1}";

    // A new value owned by the caller, or null.
    virtual IDynamicPropertyValue* Load(const char* path) = 0;
    virtual ~IDynamicPropertyValueLoader() = default;
};

} // namespace Vesk::DataModel::Objects
