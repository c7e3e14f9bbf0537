#pragma once
#include "framework/gui/IWidgetEventsTarget.h"

namespace Vesk::GUI {

// Forwards every notification to another target; derive and override single operations, calling
// the forwarding version afterwards. Main thread.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget {
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget& target) : m_target(target) {}
    void OnSize(const ISizeEvent& event) override { m_target.OnSize(event); }
    void OnMove(const IPositionEvent& event) override { m_target.OnMove(event); }
    void OnEnable(const IEnableEvent& event) override { m_target.OnEnable(event); }
    void OnNotify(const IEvent& event) override { m_target.OnNotify(event); }
    bool OnCreate(const IWindowCreateEvent& event) override { return m_target.OnCreate(event); }
    void OnDestroy(const IEvent& event) override { m_target.OnDestroy(event); }
    void OnWindowChanged(const IEvent& event) override { m_target.OnWindowChanged(event); }

private:
    IWidgetEventsTarget& m_target;
};

} // namespace Vesk::GUI
