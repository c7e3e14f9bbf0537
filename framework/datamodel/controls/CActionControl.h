#pragma once

#include "framework/core/core/CCapture.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::DataModel::Controls {

// Connects a button to an action (not owned): relays the action's enable and record changes, and
// keeps a capture of its own (the button's pushed state) that never reaches the action.
class CActionControl : public Core::CCapture,
                       public virtual Core::TIConnect<const Objects::IConstAction>,
                       public virtual Core::IConstEnable,
                       public virtual Core::IDisconnect {
public:
    explicit CActionControl(const Objects::IConstAction* action = nullptr);
    CActionControl(const CActionControl&) = delete;
    CActionControl& operator=(const CActionControl&) = delete;
    ~CActionControl() override;

    // False without an action.
    bool IsEnabled() const override;
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    void Connect(const Objects::IConstAction* action);
    void Connect(const Objects::IConstAction& action) override { Connect(&action); }
    // Forgets the action without any event.
    void Disconnect() override;

    const Objects::IConstAction* GetAction() const { return m_action; }
    Core::IEventProvider& GetActionChangedEvent() { return m_actionChanged; }
    Core::IEventProvider& GetInfoChangedEvent() { return m_infoChanged; }

private:
    void Unlisten();
    void OnEnableChanged() { m_enableChanged.Notify(); }
    void OnInfoChanged() { m_infoChanged.Notify(); }

    Core::TCommand<CActionControl> m_enableListener;
    Core::TCommand<CActionControl> m_infoListener;
    const Objects::IConstAction* m_action = nullptr;
    Core::CEventProvider m_actionChanged;
    Core::CEventProvider m_enableChanged;
    Core::CEventProvider m_infoChanged;
};

} // namespace Vesk::DataModel::Controls
