#pragma once

#include "framework/core/core/IDestroy.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"

namespace Vesk::Audio::Plugin {

// A custom property value that finishes loading later (a hosted plug-in whose state loads in the
// background). It calls the registered handler once with the finished value, which then belongs
// to the handler (null when loading failed).
class IDelayedLoadValue {
public:
    static constexpr const char* InterfaceId = "{E798CCC4-918C-4C8F-8FF1-13D2242030A7}";
    using CHandler = Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>;
    // Any thread. A new ticket owned by the caller; destroying it cancels the registration.
    virtual Core::IDestroy* RegisterLoadHandler(CHandler& handler) = 0;
    virtual ~IDelayedLoadValue() = default;
};

} // namespace Vesk::Audio::Plugin
