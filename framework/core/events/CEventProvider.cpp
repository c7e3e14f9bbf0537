#include "framework/core/events/CEventProvider.h"

namespace Vesk::Core {

namespace {

// Clears an entry's busy flag when its command returns (or throws). Removed entries stay allocated
// until the outermost pass ends, so the flag is always still there.
struct CBusyScope {
    explicit CBusyScope(IEventProvider::Entry* entry) : entry(entry) { entry->busy = true; }
    ~CBusyScope() { entry->busy = false; }
    CBusyScope(CBusyScope const&) = delete;
    CBusyScope& operator=(CBusyScope const&) = delete;
    IEventProvider::Entry* entry;
};

} // namespace

CEventProvider::~CEventProvider() = default;

IEventProvider::Entry* CEventProvider::AddListener(ICommand* command)
{
    return m_listeners.Append(command);
}

void CEventProvider::AddListenerRef(ICommand& command)
{
    AddListener(&command);
}

void CEventProvider::RemoveListener(ICommand*& command, bool deleteCommand)
{
    if (!command)
        return;
    if (Entry* entry = m_listeners.Find(command)) {
        if (entry == m_cursor)
            m_cursor = TListenerList<ICommand>::LiveFrom(entry->next);
        m_listeners.Remove(entry);
    }
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

void CEventProvider::RemoveListenerRef(ICommand& command)
{
    ICommand* pointer = &command;
    RemoveListener(pointer, false);
}

void CEventProvider::Notify()
{
    if (!m_enabled)
        return;
    TListenerPassScope<ICommand> pass(m_listeners);
    m_cursor = m_listeners.First();
    while (m_cursor) {
        Entry* entry = m_cursor;
        // Read before the command runs: an entry added by the last listener is not run.
        m_cursor = TListenerList<ICommand>::LiveFrom(entry->next);
        if (entry->busy)
            continue;
        CBusyScope busy(entry);
        entry->command->Execute();
    }
}

} // namespace Vesk::Core
