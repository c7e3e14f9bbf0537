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

    [[nodiscard]] bool WriteBool(const bool& value) override;
    [[nodiscard]] bool WriteInt(const std::int32_t& value) override;
    [[nodiscard]] bool WriteInt64(const std::int64_t& value) override;
    [[nodiscard]] bool WriteFloat(const float& value) override;
    [[nodiscard]] bool WriteDouble(const double& value) override;
    [[nodiscard]] bool WriteString(const char* text) override;
    [[nodiscard]] bool WriteData(const void* data, std::size_t size) override;
    [[nodiscard]] bool WriteObject(const ISerialize& object) override;

private:
    Core::CCharString m_name;
    IWriteDataStream* m_stream;
};

} // namespace Vesk::Serialization
