#pragma once
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Serialization {

class CMemDataObject;

// Lets a buffer write a nested memory object as a plain object: copies every value into the stream.
class CMemDataObjectWriter : public virtual ISerialize {
public:
    explicit CMemDataObjectWriter(const CMemDataObject* object) : m_object(object) {}
    bool Serialize(IWriteDataStream& stream) const override;

private:
    const CMemDataObject* m_object;
};

} // namespace Vesk::Serialization
