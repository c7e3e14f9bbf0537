#include "framework/core/events/CEventProviderWrapper.h"

namespace Vesk::Core {

CEventProviderWrapper::CEventProviderWrapper() : m_relay(this, &CEventProviderWrapper::Notify) {}

CEventProviderWrapper::~CEventProviderWrapper()
{
    SetSource(nullptr);
}

void CEventProviderWrapper::SetSource(IEventProvider* source)
{
    if (m_source)
        m_source->RemoveListenerRef(m_relay);
    m_source = source;
    if (m_source)
        m_source->AddListenerRef(m_relay);
}

} // namespace Vesk::Core
