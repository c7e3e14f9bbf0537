#pragma once

#include "framework/core/core/C2DSize.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Graphics {

// A size with a change event. Main thread.
class IConst2DSize {
public:
    virtual Core::C2DSize GetSize() const = 0;
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    virtual ~IConst2DSize() = default;
};

} // namespace Vesk::Graphics
