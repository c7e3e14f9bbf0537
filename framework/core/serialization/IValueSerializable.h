#pragma once

#include "framework/core/serialization/IReadDataHolder.h"
#include "framework/core/serialization/IWriteDataHolder.h"

namespace Vesk::Serialization {

// A value that writes itself into, and reads itself from, one anonymous holder; whoever holds the
// object supplies the name (a one-name adapter over a stream).
class IValueSerialize {
public:
    virtual bool Serialize(IWriteDataHolder& holder) const = 0;
    virtual ~IValueSerialize() = default;
};

class IValueDeSerialize {
public:
    virtual bool DeSerialize(const IReadDataHolder& holder) = 0;
    virtual ~IValueDeSerialize() = default;
};

class IValueSerializable : public virtual IValueSerialize, public virtual IValueDeSerialize {};

} // namespace Vesk::Serialization
