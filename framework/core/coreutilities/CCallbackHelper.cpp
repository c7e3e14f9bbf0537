/*
 * Ties a command's registration to the helper's lifetime.
 */
#include "framework/core/coreutilities/CCallbackHelper.h"

namespace Vesk::CoreUtilities {

CCallbackHelper::CCallbackHelper(Core::IEventProvider* provider, Core::ICommand* command)
    : m_provider(provider), m_command(command)
{
    if (m_provider && m_command)
        m_provider->AddListener(m_command);
}

CCallbackHelper::~CCallbackHelper()
{
    // Same test as on construction; the command must still exist, since it is dereferenced here.
    if (m_provider && m_command)
        m_provider->RemoveListenerRef(*m_command);
}

} // namespace Vesk::CoreUtilities
