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
        : m_Function(std::move(function)), m_Destroyed(destroyed) {}
    ~CFunctionCommand() override {
        if (m_Destroyed)
            m_Destroyed->fetch_add(1);
    }
    void Execute() override {
        if (m_Function)
            m_Function();
    }

private:
    std::function<void()> m_Function;
    std::atomic<int>* m_Destroyed;
};

} // namespace Vesk::TestSupport
