#include "framework/core/events/CEventProvider.h"

namespace Vesk::Core {

namespace {

// Clears an entry's busy flag when its command returns (or throws). Removed entries keep their
// index until the outermost pass ends, so the flag is always still there (the array may have
// moved: the entry is found again by its index).
struct CBusyScope {
    CBusyScope(TListenerList<ICommand>& list, uint32_t index) : list(list), index(index) { list.At(index).busy = true; }
    ~CBusyScope() { list.At(index).busy = false; }
    CBusyScope(CBusyScope const&) = delete;
    CBusyScope& operator=(CBusyScope const&) = delete;
    TListenerList<ICommand>& list;
    uint32_t index;
};

} // namespace

CEventProvider::~CEventProvider() = default;

IEventProvider::Entry* CEventProvider::AddListener(ICommand* command)
{
    return m_listeners.Append(command);
}

void CEventProvider::AddListenerRef(ICommand& command)
{
    m_listeners.Append(&command);
}

void CEventProvider::RemoveFirstEntryOf(ICommand const& command)
{
    const uint32_t index = m_listeners.Find(&command);
    if (index == List::kEnd)
        return;
    if (index == m_cursor)
        m_cursor = m_listeners.LiveFrom(index + 1);
    m_listeners.Remove(index);
}

void CEventProvider::RemoveListener(ICommand*& command, bool deleteCommand)
{
    if (!command)
        return;
    RemoveFirstEntryOf(*command);
    if (deleteCommand) {
        delete command;
        command = nullptr;
    }
}

void CEventProvider::RemoveListenerRef(ICommand& command)
{
    RemoveFirstEntryOf(command);
}

void CEventProvider::Notify()
{
    // Most providers asked to notify have no listener: they take no pass. A pass running already
    // has nothing more to run then either (its cursor is past the last live entry).
    if (!m_enabled || m_listeners.IsEmpty())
        return;
    TListenerPassScope<ICommand> pass(m_listeners);
    m_cursor = m_listeners.First();
    while (m_cursor != List::kEnd) {
        const uint32_t index = m_cursor;
        // Read before the command runs: an entry added by the last listener is not run.
        m_cursor = m_listeners.LiveFrom(index + 1);
        if (m_listeners.At(index).busy)
            continue;
        ICommand* command = m_listeners.At(index).command;
        CBusyScope busy(m_listeners, index);
        command->Execute();
    }
}

} // namespace Vesk::Core
