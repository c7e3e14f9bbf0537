/*
 * Passes both sources' notifications to its own listeners through one relay, declared before the
 * registrations so that it outlives them.
 */
#include "framework/core/coreutilities/CEventProviderMux.h"

namespace Vesk::CoreUtilities {

CEventProviderMux::CEventProviderMux(Core::IEventProvider* first, Core::IEventProvider* second)
    : m_relay(this, &CEventProviderMux::Notify), m_first(first, &m_relay), m_second(second, &m_relay)
{
}

CEventProviderMux::~CEventProviderMux() = default;

} // namespace Vesk::CoreUtilities
