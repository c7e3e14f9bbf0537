#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"

namespace Vesk::Core {

// An event provider that relays another one: each notification of the source runs this provider's
// own listeners. Notify may also be called directly. Must not outlive its source.
class CEventProviderWrapper : public CEventProvider {
public:
    CEventProviderWrapper();
    // Detaches from the source, then the provider part goes.
    ~CEventProviderWrapper() override;

    // Moves the relay from the current source (if any) to source (null: relay nothing).
    void SetSource(IEventProvider* source);
    void SetProvider(IEventProvider* source) { SetSource(source); }
    IEventProvider* GetSource() const { return m_source; }

private:
    IEventProvider* m_source = nullptr;
    TCommand<CEventProviderWrapper> m_relay;
};

} // namespace Vesk::Core
