#pragma once
// Deleting a listener of hosted parameters once the commands it posted to the model's invoker have
// run: its deletion is posted to the same invoker, so it runs after them. Main thread.
#include <memory>
#include <utility>

#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

namespace Detail {

// Deletes the listener when run, or when the invoker drops it.
template <class T>
class TDeleteListener : public Core::ICommand {
public:
    explicit TDeleteListener(std::unique_ptr<T> listener) : m_listener(std::move(listener)) {}
    void Execute() override { m_listener.reset(); }

private:
    std::unique_ptr<T> m_listener;
};

} // namespace Detail

// The caller detached the listener (and made it inactive) first. Without an invoker, or when the
// invoker refuses the command, the listener is deleted at once.
template <class T>
void RetireListener(std::unique_ptr<T> listener, System::IThreadInvoker* invoker)
{
    if (listener == nullptr || invoker == nullptr)
        return;
    auto* command = new Detail::TDeleteListener<T>(std::move(listener));
    if (!invoker->Post(command, true))
        delete command;
}

} // namespace Vesk::Audio::PluginHost
