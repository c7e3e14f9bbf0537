#pragma once
#include "framework/core/core/CCharString.h"
#include "framework/core/serialization/IReadDataHolder.h"

namespace Vesk::Serialization {

class IReadDataStream;

// Presents the one value of a name in a stream as an anonymous holder. With an empty name an object
// reads its members directly from the surrounding stream (no nesting).
class CReadDataStreamAttribute : public virtual IReadDataHolder {
public:
    CReadDataStreamAttribute(const IReadDataStream& stream, const char* name);

    bool IsIncremental() const override;
    [[nodiscard]] bool ReadBool(bool& value) const override;
    [[nodiscard]] bool ReadInt(std::int32_t& value) const override;
    [[nodiscard]] bool ReadInt64(std::int64_t& value) const override;
    [[nodiscard]] bool ReadFloat(float& value) const override;
    [[nodiscard]] bool ReadDouble(double& value) const override;
    [[nodiscard]] bool ReadString(char*& text) const override;
    [[nodiscard]] bool ReadData(unsigned char*& data, std::int32_t& size) const override;
    [[nodiscard]] bool ReadData64(unsigned char*& data, std::size_t& size) const override;
    [[nodiscard]] bool ReadObject(IDeSerialize& object) const override;
    const Containers::IConstNamedAttributes* GetContext() const override;

private:
    Core::CCharString m_name;
    const IReadDataStream* m_stream;
};

} // namespace Vesk::Serialization
