#pragma once

#include "framework/core/core/IDestroy.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::DataModel::Objects {

// A custom property value that finishes loading later (a hosted plug-in whose state loads in the
// background), reached through the value's GetMember with InterfaceId. It calls the registered
// handler once with the finished value, which then belongs to the handler (null when loading
// failed).
class IDelayLoadedPropertyValue {
public:
    static constexpr const char* InterfaceId = "{E798CCC4-918C-4C8F-8FF1-13D2242030A7}";
    using CHandler = Core::TIArgCommand<IDynamicPropertyValue*>;
    // Any thread. A new registration handle owned by the caller; destroying it cancels the
    // registration.
    virtual Core::IDestroy* RegisterLoadHandler(CHandler& handler) = 0;
    // Any thread. Whether the value is still loading (its handler not yet called).
    [[nodiscard]] virtual bool IsLoadPending() const = 0;
    virtual ~IDelayLoadedPropertyValue() = default;
};

} // namespace Vesk::DataModel::Objects
