#pragma once

#include "platform/aax/AaxBase.h"

namespace Vesk::Platform::Aax {

// The host's container of a plug-in's view. Main thread.
class IAaxViewContainer {
public:
    [[nodiscard]] virtual int32_t GetType() const = 0;
    [[nodiscard]] virtual void* GetPtr() const = 0;
    virtual Result SetViewSize(float vert, float horz) = 0;
    virtual ~IAaxViewContainer() = default;
};

} // namespace Vesk::Platform::Aax
