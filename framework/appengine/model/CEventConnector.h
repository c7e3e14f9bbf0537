#pragma once

#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/IEventProvider.h"

namespace Vesk::AppEngine {

// Detaches a command from an event when the skin unloads (a PARAM's value-changed script): the
// model owns both the command and this connector. Model thread.
class CEventConnector : public virtual Core::IDisconnect {
public:
    // Nothing is owned; the command is expected to listen to the provider already.
    CEventConnector(Core::IEventProvider* eventProvider, Core::ICommand* command)
        : m_eventProvider(eventProvider), m_command(command)
    {
    }

    // Removes the command from the provider's listeners, once.
    void Disconnect() override
    {
        if (m_eventProvider != nullptr && m_command != nullptr)
            m_eventProvider->RemoveListenerRef(*m_command);
        m_eventProvider = nullptr;
        m_command = nullptr;
    }

private:
    Core::IEventProvider* m_eventProvider;
    Core::ICommand* m_command;
};

} // namespace Vesk::AppEngine
