#pragma once

#include "framework/core/core/IMessageLog.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::AppEngine {

class IAppModelConnect;

// An action of a custom type (an ACTION element whose "type" a host registered): it runs as a
// command, reaches the skin's objects through the model view it is connected to, and reports the
// end of work that finishes later through its done event. Main thread (the skin's).
class ICustomAction : public Core::ICommand {
public:
    // The log for its messages (not owned; null for none); answers the previous one.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    // Looks up what it needs; false when something it needs is missing. Must cope with a view
    // that answers no objects (the pre-parse pass).
    virtual bool Connect(IAppModelConnect& model) = 0;
    virtual void Disconnect() = 0;
    // Notified once for every execution when the action's work ends later; null for an action
    // that is done when Execute returns.
    virtual Core::IEventProvider* GetDoneEvent() = 0;
};

} // namespace Vesk::AppEngine
