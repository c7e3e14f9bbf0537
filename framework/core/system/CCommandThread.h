#pragma once

#include "framework/core/core/TOwnership.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/CThread.h"

namespace Vesk::System {

// A thread whose body is a command: the thread executes it once and ends.
class CCommandThread : public CThread {
public:
    CCommandThread(Core::ICommand* body, bool owned, bool startNow);
    // Deletes the body when owned; does not join the thread.
    ~CCommandThread() override = default;

private:
    static void Run(CCommandThread* self);

    Core::TOwnership<Core::ICommand> m_body;
};

} // namespace Vesk::System
