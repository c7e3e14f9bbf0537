#pragma once
#include <cstddef>
#include <cstdint>

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Serialization {

class IDeSerialize;

// A readable store of named, typed values. Names are compared byte-exact; a null name never matches.
// Texts and byte blocks handed out are new[] copies that the caller frees with delete[].
class IReadDataStream {
public:
    // True when the store may lack values a complete store would hold (absent means "unchanged").
    virtual bool IsIncremental() const = 0;
    [[nodiscard]] virtual bool ReadBool(const char* name, bool& value) const = 0;
    [[nodiscard]] virtual bool ReadInt(const char* name, std::int32_t& value) const = 0;
    [[nodiscard]] virtual bool ReadInt64(const char* name, std::int64_t& value) const = 0;
    [[nodiscard]] virtual bool ReadFloat(const char* name, float& value) const = 0;
    [[nodiscard]] virtual bool ReadDouble(const char* name, double& value) const = 0;
    // On success text receives a new[] copy, or null when a null text was stored.
    [[nodiscard]] virtual bool ReadString(const char* name, char*& text) const = 0;
    // On success data receives a new[] copy of the bytes (null for an empty block) and size its length.
    [[nodiscard]] virtual bool ReadData(const char* name, unsigned char*& data, std::int32_t& size) const = 0;
    [[nodiscard]] virtual bool ReadData64(const char* name, unsigned char*& data, std::size_t& size) const = 0;
    // Runs the object's DeSerialize on the nested store of that name; false (object not called) without one.
    [[nodiscard]] virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    // Copies a byte block into the caller's buffer; a null buffer only reports the size needed.
    [[nodiscard]] virtual bool ReadDataInto(const char* name, void* buffer, std::size_t& capacity) const = 0;
    virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
    virtual ~IReadDataStream() = default;
    virtual bool HasValue(const char* name) const = 0;
};

} // namespace Vesk::Serialization
