#pragma once

namespace Vesk::Runtime {

// Run-time type record of an interface: its short name and its identifier (a GUID text in
// braces). Both texts are static.
class IRTTypeInfo {
public:
    virtual const char* GetName() const = 0;
    virtual const char* GetId() const = 0;
    virtual ~IRTTypeInfo() = default;

    // The data model's names for the same two answers.
    const char* GetTypeName() const { return GetName(); }
    const char* GetTypeId() const { return GetId(); }
};

} // namespace Vesk::Runtime
