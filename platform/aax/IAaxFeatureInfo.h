#pragma once

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// What the host says about one of its features. Released by the one who acquired it.
class IAaxFeatureInfo {
public:
    // Whether the host supports the feature.
    [[nodiscard]] virtual bool IsSupported() const = 0;
    virtual void Release() = 0;

protected:
    virtual ~IAaxFeatureInfo() = default;
};

} // namespace Vesk::Platform::Aax
