#pragma once
#include "framework/gui/events/IKeyboardTarget.h"

namespace Vesk::GUI {

// Passes every call on to the wrapped target (not owned, may be null); without one AcceptsKey
// answers false and the rest do nothing. Main thread.
class CKeyboardTarget : public IKeyboardTarget {
public:
    explicit CKeyboardTarget(IKeyboardTarget* target = nullptr) : m_target(target) {}
    void OnKeyDown(const IKeyEvent& event) override
    {
        if (m_target)
            m_target->OnKeyDown(event);
    }
    void OnKeyUp(const IKeyEvent& event) override
    {
        if (m_target)
            m_target->OnKeyUp(event);
    }
    void OnKeyChar(const IKeyEvent& event) override
    {
        if (m_target)
            m_target->OnKeyChar(event);
    }
    bool AcceptsKey(const IKeyEvent& event) override { return m_target && m_target->AcceptsKey(event); }
    void OnFocusGained(const IEvent& event) override
    {
        if (m_target)
            m_target->OnFocusGained(event);
    }
    void OnFocusLost(const IEvent& event) override
    {
        if (m_target)
            m_target->OnFocusLost(event);
    }

private:
    IKeyboardTarget* m_target;
};

} // namespace Vesk::GUI
