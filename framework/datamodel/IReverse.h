#pragma once

#include "framework/core/events/IEventProvider.h"

namespace Vesk::DataModel {

// A mapping that can run backwards (a link or connection that writes max - value + min).
class IReverse {
public:
    virtual void SetReverse(bool reverse) = 0;
    virtual bool IsReverse() = 0;
    // Notified when the flag changes.
    virtual Core::IEventProvider& GetReverseChangedEvent() = 0;
    virtual ~IReverse() = default;
};

} // namespace Vesk::DataModel
