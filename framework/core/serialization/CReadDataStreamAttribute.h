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
    bool ReadBool(bool& value) const override;
    bool ReadInt(std::int32_t& value) const override;
    bool ReadInt64(std::int64_t& value) const override;
    bool ReadFloat(float& value) const override;
    bool ReadDouble(double& value) const override;
    bool ReadString(char*& text) const override;
    bool ReadData(unsigned char*& data, std::int32_t& size) const override;
    bool ReadData64(unsigned char*& data, std::size_t& size) const override;
    bool ReadObject(IDeSerialize& object) const override;
    const Containers::IConstNamedAttributes* GetContext() const override;

private:
    Core::CCharString m_name;
    const IReadDataStream* m_stream;
};

} // namespace Vesk::Serialization
