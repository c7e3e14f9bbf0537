#pragma once
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Serialization {

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {
public:
    // Both faces declare GetContext; one implementation answers for both.
    const Containers::IConstNamedAttributes* GetContext() const override = 0;
};

} // namespace Vesk::Serialization
