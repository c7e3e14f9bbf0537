#pragma once
// A command that runs a function; it can report its destruction, so tests
// can check who deletes owned commands.
#include <atomic>
#include <functional>
#include <utility>

#include "framework/core/events/ICommand.h"

namespace Vesk::TestSupport {

class CFunctionCommand : public Core::ICommand {
public:
    explicit CFunctionCommand(std::function<void()> function, std::atomic<int>* destroyed = nullptr)
        : m_function(std::move(function)), m_destroyed(destroyed)
    {
    }
    ~CFunctionCommand() override
    {
        if (m_destroyed)
            m_destroyed->fetch_add(1);
    }
    void Execute() override
    {
        if (m_function)
            m_function();
    }

private:
    std::function<void()> m_function;
    std::atomic<int>* m_destroyed;
};

} // namespace Vesk::TestSupport
