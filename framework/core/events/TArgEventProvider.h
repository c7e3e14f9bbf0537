#pragma once

#include "framework/core/events/TIArgEventProvider.h"
#include "framework/core/events/TListenerList.h"

namespace Vesk::Core {

// Event provider for listeners that take an argument. Unlike CEventProvider each pass keeps its
// own position, read after the command returns: an entry appended during a pass always runs in
// it, and after a nested pass the outer one goes on with its own next entry. Running entries are
// skipped by nested passes. Single-threaded.
template <class Arg>
class TArgEventProvider : public TIArgEventProvider<Arg>, public TIArgNotify<Arg> {
public:
    using Command = TIArgCommand<Arg>;
    using Entry = TListenerEntry<Command>;

    TArgEventProvider() = default;
    TArgEventProvider(TArgEventProvider const&) = delete;
    TArgEventProvider& operator=(TArgEventProvider const&) = delete;

    Entry* AddListener(Command* command) override { return m_listeners.Append(command); }
    void AddListenerRef(Command& command) override { AddListener(&command); }
    void RemoveListener(Command*& command, bool deleteCommand) override
    {
        if (!command)
            return;
        RemoveAll(command);
        if (deleteCommand) {
            delete command;
            command = nullptr;
        }
    }
    void RemoveListenerRef(Command& command) override
    {
        Command* pointer = &command;
        RemoveListener(pointer, false);
    }
    // Frees the entries; the commands stay with their owners.
    ~TArgEventProvider() override = default;

    // Whether any listener is registered.
    [[nodiscard]] bool HasListeners() const { return !m_listeners.IsEmpty(); }

    void Notify(Arg arg) override
    {
        TListenerPassScope<Command> pass(m_listeners);
        for (uint32_t index = m_listeners.First(); index != List::kEnd; index = m_listeners.LiveFrom(index + 1)) {
            if (m_listeners.At(index).busy)
                continue;
            Command* command = m_listeners.At(index).command;
            m_listeners.At(index).busy = true;
            // By index: an entry appended meanwhile may have moved the array.
            struct CClear {
                List& list;
                uint32_t index;
                ~CClear() { list.At(index).busy = false; }
            } clear{m_listeners, index};
            command->Execute(static_cast<Arg>(arg));
        }
    }

private:
    using List = TListenerList<Command>;

    // Inside a pass of its own: the entries keep their indexes until every one is marked.
    void RemoveAll(Command const* command)
    {
        TListenerPassScope<Command> pass(m_listeners);
        for (uint32_t index = m_listeners.Find(command); index != List::kEnd; index = m_listeners.FindFrom(command, index + 1))
            m_listeners.Remove(index);
    }

    List m_listeners;
};

} // namespace Vesk::Core
