#pragma once
#include "framework/core/serialization/IReadDataHolder.h"
#include "framework/core/serialization/IWriteDataHolder.h"

namespace Vesk::Serialization {

class IReadWriteDataHolder : public virtual IReadDataHolder, public virtual IWriteDataHolder {};

} // namespace Vesk::Serialization
