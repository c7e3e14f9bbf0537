#pragma once

#include "framework/core/events/ICommand.h"

namespace Vesk::Core {
class IEventProvider;
class IMessageLog;
} // namespace Vesk::Core

namespace Vesk::AppEngine {

class IAppModelConnect;

// An action of a custom type (made by an ICustomActionFactory): connected once to the skin's
// objects, run as a command, disconnected with the model. Used on the model's thread.
class ICustomAction : public virtual Core::ICommand {
public:
    // Execute comes from ICommand.
    ~ICustomAction() override = default;
    // Answers the previous log (not owned; null for none).
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
    // Looks up what the action needs; false when something is missing.
    virtual bool Connect(IAppModelConnect& model) = 0;
    virtual void Disconnect() = 0;
    // Where an action that finishes later reports its end, or null.
    virtual Core::IEventProvider* GetDoneEvent() = 0;
};

} // namespace Vesk::AppEngine
