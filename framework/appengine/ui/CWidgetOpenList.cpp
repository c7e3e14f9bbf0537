/*
 * Keeps a sequence of open steps and remembers which have succeeded, so a repeated run retries
 * only the failed or new ones. Every run of an entry goes through RunAt, which records the result
 * as the opened flag. Reset clears the flags so that the same entries can run again.
 */
#include "framework/appengine/ui/CWidgetOpenList.h"

#include <algorithm>

namespace Vesk::AppEngine {

bool CWidgetOpenList::Run(const SEntry& entry)
{
    if (entry.command != nullptr)
        return entry.command->Execute();
    if (entry.childList != nullptr)
        return entry.childList->Execute();
    return false;
}

bool CWidgetOpenList::RunAt(std::size_t index)
{
    // A copy, because the run may grow the vector and leave a reference into it dangling.
    const SEntry entry = m_entries[index];
    const bool opened = Run(entry);
    // The run may have added entries or removed a child list: store only into the same entry.
    if (index < m_entries.size() && m_entries[index].command == entry.command && m_entries[index].childList == entry.childList)
        m_entries[index].opened = opened;
    return opened;
}

bool CWidgetOpenList::Execute()
{
    return m_enabled && ExecutePending();
}

bool CWidgetOpenList::ExecutePending()
{
    bool all = true;
    // By index: an open command may add entries (they run in this pass).
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].opened)
            continue;
        // RunAt stands before the && so that one failure does not keep later entries from running.
        all = RunAt(i) && all;
    }
    return all;
}

bool CWidgetOpenList::ExecuteNext()
{
    if (!m_enabled)
        return false;
    const auto pending = std::find_if(m_entries.begin(), m_entries.end(), [](const SEntry& e) { return !e.opened; });
    // Nothing pending counts as success, also for an empty list.
    if (pending == m_entries.end())
        return true;
    return RunAt(static_cast<std::size_t>(pending - m_entries.begin()));
}

void CWidgetOpenList::AddCommand(Core::TIReturnCommand<bool>* command)
{
    SEntry entry;
    entry.command = command;
    m_entries.push_back(entry);
}

void CWidgetOpenList::AddChildList(ISkinWidgetOpenList* list)
{
    SEntry entry;
    entry.childList = list;
    m_entries.push_back(entry);
    // An enabled list runs the new child at once, whereas AddCommand only queues; a failed child
    // stays pending for the next run.
    if (m_enabled)
        (void)RunAt(m_entries.size() - 1);
}

void CWidgetOpenList::RemoveChildList(ISkinWidgetOpenList* list)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [list](const SEntry& e) { return e.command == nullptr && e.childList == list; });
    if (found != m_entries.end())
        m_entries.erase(found);
}

void CWidgetOpenList::Reset()
{
    for (SEntry& entry : m_entries) {
        entry.opened = false;
        // Nested lists are rewound too, or their entries would still count as opened when this
        // list runs them again.
        if (entry.childList != nullptr)
            entry.childList->Reset();
    }
}

void CWidgetOpenList::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const SEntry& entry : m_entries) {
        if (entry.childList != nullptr)
            entry.childList->SetEnabled(enabled);
    }
}

void CWidgetOpenList::DestroyEntries()
{
    std::vector<SEntry> entries;
    // The list is already empty while the commands are deleted, so a destructor that calls back
    // into it meets no half-destroyed entry.
    entries.swap(m_entries);
    for (const SEntry& entry : entries)
        delete entry.command;
}

} // namespace Vesk::AppEngine
