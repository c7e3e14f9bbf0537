#pragma once
// Writes whatever the function writes: builds stored records by hand.
#include <functional>
#include <utility>

#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::TestSupport {

class CWriter : public virtual Serialization::ISerialize {
public:
    explicit CWriter(std::function<bool(Serialization::IWriteDataStream&)> write) : m_write(std::move(write)) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return m_write(stream); }

private:
    std::function<bool(Serialization::IWriteDataStream&)> m_write;
};

} // namespace Vesk::TestSupport
