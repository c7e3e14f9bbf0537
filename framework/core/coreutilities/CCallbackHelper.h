#pragma once

#include "framework/core/events/IEventProvider.h"

namespace Vesk::CoreUtilities {

// A scoped registration: adds command to provider on construction and removes it on destruction.
// Owns neither; must not outlive the provider. A null provider registers nothing.
class CCallbackHelper {
public:
    CCallbackHelper(Core::IEventProvider* provider, Core::ICommand* command);
    virtual ~CCallbackHelper();
    CCallbackHelper(CCallbackHelper const&) = delete;
    CCallbackHelper& operator=(CCallbackHelper const&) = delete;

private:
    Core::IEventProvider* m_provider;
    Core::ICommand* m_command;
};

} // namespace Vesk::CoreUtilities
