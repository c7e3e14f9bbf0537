/*
 * Attaches to the registry's receive state for m_port on Start, at most once, and detaches in the
 * destructor, since Stop does nothing.
 */
#include "product/mixer/net/CLocalAppServer.h"

#include "product/mixer/net/LocalAppServerRegistry.h"

namespace Vesk::Audio::IO::TCPIO {

CLocalAppServer::~CLocalAppServer()
{
    LocalAppServerRegistry::DetachReceiver(m_state);
    m_state = nullptr;
}

bool CLocalAppServer::Start()
{
    if (m_state == nullptr)
        m_state = LocalAppServerRegistry::AttachReceiver(m_port);
    return m_state != nullptr;
}

} // namespace Vesk::Audio::IO::TCPIO
