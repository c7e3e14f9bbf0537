#pragma once

#include <cstdint>

#include "platform/aax/IAaxFeatureInfo.h"

namespace Vesk::Platform::Aax {

// The host's side of a description: which features it has. Main thread.
class IAaxDescriptionHost {
public:
    // The feature with the 16-byte identifier; null when the host does not know it.
    virtual IAaxFeatureInfo* AcquireFeatureInfo(const uint8_t (&id)[16]) = 0;
    virtual ~IAaxDescriptionHost() = default;
};

} // namespace Vesk::Platform::Aax
