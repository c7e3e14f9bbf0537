#pragma once

#include <cstdint>

#include "framework/core/containers/IConstNamedAttributes.h"

namespace Vesk::Containers {

// Writable name -> text attributes.
class INamedAttributes : public virtual IConstNamedAttributes {
public:
    virtual void SetValue(const char* name, const char* value) = 0;
    virtual void RemoveValue(const char* name) = 0;
    virtual void Clear() = 0;
    virtual std::int32_t GetCount() const = 0;
};

} // namespace Vesk::Containers
