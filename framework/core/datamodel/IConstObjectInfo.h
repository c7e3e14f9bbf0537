#pragma once

#include "framework/core/events/IEventProvider.h"
#include "framework/core/runtime/IClonableNamedObjectsFactory.h"

namespace Vesk::DataModel {

// Read face of the description every model item and engine part carries: a name, a description,
// an optional factory of named objects (its metadata) and an event provider notified on change.
class IConstObjectInfo {
public:
    // Never null: "" when none is set.
    virtual const char* GetName() const = 0;
    virtual const char* GetDescription() const = 0;
    virtual const Runtime::IClonableNamedObjectsFactory* GetFactory() const = 0;
    virtual Core::IEventProvider& GetEventProvider() const = 0;
    virtual ~IConstObjectInfo() = default;
};

} // namespace Vesk::DataModel
