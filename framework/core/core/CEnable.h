#pragma once

#include "framework/core/core/IEnable.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::Core {

// An enabled flag (true at construction) whose provider is notified when the flag changes.
class CEnable : public virtual IEnable {
public:
    CEnable() = default;
    CEnable(const CEnable&) = delete;
    CEnable& operator=(const CEnable&) = delete;

    bool IsEnabled() const override { return m_enabled; }
    IEventProvider* GetEnableEventProvider() override { return &m_enableChanged; }
    void SetEnabled(bool enabled) override
    {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        m_enableChanged.Notify();
    }

private:
    bool m_enabled = true;
    CEventProvider m_enableChanged;
};

} // namespace Vesk::Core
