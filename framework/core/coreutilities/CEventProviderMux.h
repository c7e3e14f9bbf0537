#pragma once

#include "framework/core/coreutilities/CCallbackHelper.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::CoreUtilities {

// An event provider notified by either of two sources. Must not outlive them.
class CEventProviderMux : public Core::CEventProvider {
public:
    CEventProviderMux(Core::IEventProvider* first, Core::IEventProvider* second);
    // Unregisters from the second source, then from the first (members go in reverse order).
    ~CEventProviderMux() override;

private:
    Core::TCommand<CEventProviderMux> m_relay;
    CCallbackHelper m_first;
    CCallbackHelper m_second;
};

} // namespace Vesk::CoreUtilities
