#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/IWriteDataHolder.h"

namespace Vesk::Serialization {

class IWriteDataStream;

// Presents one name of a stream as an anonymous holder to write. With an empty name an object writes
// its members directly into the surrounding stream (no nesting).
class CWriteDataStreamAttribute : public virtual IWriteDataHolder {
public:
    CWriteDataStreamAttribute(IWriteDataStream& stream, const char* name);

    bool WriteBool(const bool& value) override;
    bool WriteInt(const std::int32_t& value) override;
    bool WriteInt64(const std::int64_t& value) override;
    bool WriteFloat(const float& value) override;
    bool WriteDouble(const double& value) override;
    bool WriteString(const char* text) override;
    bool WriteData(const void* data, std::size_t size) override;
    bool WriteObject(const ISerialize& object) override;

private:
    Core::CCharString m_name;
    IWriteDataStream* m_stream;
};

} // namespace Vesk::Serialization
