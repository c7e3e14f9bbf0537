#pragma once

namespace Vesk::DataModel::Objects {

class IConstCustomPropertyInfo;
class IDynamicPropertyValue;

// Prepares every new value of one custom property (a hosted plug-in slot hands its context to
// each plug-in value, for instance). Supplied by the code that creates the property.
class ICustomPropertyInit {
public:
    // Called once, with the property's record, before the first value.
    virtual void Connect(const IConstCustomPropertyInfo* info) = 0;
    // Prepares value, the property's own new copy, before it is stored.
    virtual void Execute(IDynamicPropertyValue& value) = 0;
    virtual ~ICustomPropertyInit() = default;
};

} // namespace Vesk::DataModel::Objects
