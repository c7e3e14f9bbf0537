#pragma once
#include <cstddef>
#include <cstdint>

namespace Vesk::Serialization {

class ISerialize;

// One anonymous typed value; same meanings as the writes of IWriteDataStream, without the name.
class IWriteDataHolder {
public:
    virtual bool WriteBool(const bool& value) = 0;
    virtual bool WriteInt(const std::int32_t& value) = 0;
    virtual bool WriteInt64(const std::int64_t& value) = 0;
    virtual bool WriteFloat(const float& value) = 0;
    virtual bool WriteDouble(const double& value) = 0;
    virtual bool WriteString(const char* text) = 0;
    virtual bool WriteData(const void* data, std::size_t size) = 0;
    virtual bool WriteObject(const ISerialize& object) = 0;
    virtual ~IWriteDataHolder() = default;
};

} // namespace Vesk::Serialization
