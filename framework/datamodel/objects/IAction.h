#pragma once

#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/events/ICommand.h"
#include "framework/datamodel/IProxyValueUpdate.h"
#include "framework/datamodel/objects/IActionInfo.h"

namespace Vesk::DataModel::Objects {

// A command that users, skins, scripts, menus and MIDI triggers run: a description, an enable
// state and a running state (true while it executes; running-changed fires when it starts and
// when it ends).
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
public:
    static constexpr const char* InterfaceId = "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";

    virtual bool IsRunning() const = 0;
    virtual Core::IEventProvider& GetRunningChangedEvent() = 0;
    virtual const IConstActionInfo& GetActionInfo() const = 0;
};

class IAction : public virtual IConstAction, public virtual Core::IEnable {};

class IConstActionWrapper : public virtual IAction, public virtual Core::IDisconnect {};

// An action seen from another thread, refreshed on demand.
class IConstActionProxy : public virtual IConstAction, public virtual IProxyValueUpdate {};

} // namespace Vesk::DataModel::Objects
