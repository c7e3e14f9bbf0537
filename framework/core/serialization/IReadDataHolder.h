#pragma once
#include <cstddef>
#include <cstdint>

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::Serialization {

class IDeSerialize;

// One anonymous typed value; same meanings as the reads of IReadDataStream, without the name.
class IReadDataHolder {
public:
    virtual bool IsIncremental() const = 0;
    [[nodiscard]] virtual bool ReadBool(bool& value) const = 0;
    [[nodiscard]] virtual bool ReadInt(std::int32_t& value) const = 0;
    [[nodiscard]] virtual bool ReadInt64(std::int64_t& value) const = 0;
    [[nodiscard]] virtual bool ReadFloat(float& value) const = 0;
    [[nodiscard]] virtual bool ReadDouble(double& value) const = 0;
    [[nodiscard]] virtual bool ReadString(char*& text) const = 0;
    [[nodiscard]] virtual bool ReadData(unsigned char*& data, std::int32_t& size) const = 0;
    [[nodiscard]] virtual bool ReadData64(unsigned char*& data, std::size_t& size) const = 0;
    [[nodiscard]] virtual bool ReadObject(IDeSerialize& object) const = 0;
    virtual const Containers::IConstNamedAttributes* GetContext() const = 0;
    virtual ~IReadDataHolder() = default;
};

} // namespace Vesk::Serialization
