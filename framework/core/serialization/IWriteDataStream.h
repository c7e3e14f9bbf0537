#pragma once
#include <cstddef>
#include <cstdint>

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Serialization {

class ISerialize;

// A writable store of named, typed values. What a second write under one name does is the store's
// rule (the memory store replaces the earlier value whatever its kind).
class IWriteDataStream {
public:
    [[nodiscard]] virtual bool WriteBool(const char* name, const bool& value) = 0;
    [[nodiscard]] virtual bool WriteInt(const char* name, const std::int32_t& value) = 0;
    [[nodiscard]] virtual bool WriteInt64(const char* name, const std::int64_t& value) = 0;
    [[nodiscard]] virtual bool WriteFloat(const char* name, const float& value) = 0;
    [[nodiscard]] virtual bool WriteDouble(const char* name, const double& value) = 0;
    // A null text is allowed.
    [[nodiscard]] virtual bool WriteString(const char* name, const char* text) = 0;
    [[nodiscard]] virtual bool WriteData(const char* name, const void* data, std::size_t size) = 0;
    // Opens a nested store under the name and runs the object's Serialize on it.
    [[nodiscard]] virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
    virtual ~IWriteDataStream() = default;
};

} // namespace Vesk::Serialization
