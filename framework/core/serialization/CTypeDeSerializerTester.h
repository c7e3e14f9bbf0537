#pragma once
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Serialization {

// A probe run by ReadObject on a typed record: it reads nothing into any object, but tells whether the
// record was there, whether its stream is incremental and, when it is, whether it holds "isNull" and
// "type" (an incremental record without "type" is a partial update of the current object).
class CTypeDeSerializerTester : public virtual IDeSerialize {
public:
    bool DeSerialize(const IReadDataStream& stream) override;

    bool IsIncremental() const { return m_incremental; }
    bool WasFound() const { return m_found; }
    bool HasIsNull() const { return m_hasIsNull; }
    bool HasType() const { return m_hasType; }

private:
    bool m_incremental = false;
    bool m_found = false;
    bool m_hasIsNull = false;
    bool m_hasType = false;
};

} // namespace Vesk::Serialization
