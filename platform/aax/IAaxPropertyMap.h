#pragma once

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// Numbered properties of an effect or of one component. Main thread.
class IAaxPropertyMap {
public:
    virtual Result AddProperty(uint32_t property, int64_t value) = 0;
    virtual ~IAaxPropertyMap() = default;
};

} // namespace Vesk::Platform::Aax
