#pragma once

#include "framework/core/events/TListenerEntry.h"

#include <cstdint>

namespace Vesk::Core {

// The doubly linked listener list shared by the event providers.
// While any notification pass runs (depth > 0), removal only marks entries; they are unlinked and
// freed when the outermost pass ends. A pass can therefore always read the successor of the entry
// it ran, and clear that entry's busy flag, even when a listener removed it meanwhile, directly or
// from a nested pass. Most lists hold one listener: the first entry lives in the list itself (while
// it is free), so that registering it takes no allocation.
template <class Cmd>
class TListenerList {
public:
    using Entry = TListenerEntry<Cmd>;

    TListenerList() = default;
    TListenerList(TListenerList const&) = delete;
    TListenerList& operator=(TListenerList const&) = delete;
    ~TListenerList()
    {
        Entry* entry = m_first;
        while (entry) {
            Entry* next = entry->next;
            FreeEntry(entry);
            entry = next;
        }
    }

    Entry* Append(Cmd* command)
    {
        Entry* entry = NewEntry();
        entry->command = command;
        entry->prev = m_last;
        if (m_last)
            m_last->next = entry;
        else
            m_first = entry;
        m_last = entry;
        return entry;
    }

    // The first live entry at or after entry (null at the end).
    static Entry* LiveFrom(Entry* entry)
    {
        while (entry && entry->removed)
            entry = entry->next;
        return entry;
    }
    Entry* First() const { return LiveFrom(m_first); }

    // The first live entry of command at or after from.
    static Entry* FindFrom(Cmd const* command, Entry* from)
    {
        for (Entry* entry = LiveFrom(from); entry; entry = LiveFrom(entry->next)) {
            if (entry->command == command)
                return entry;
        }
        return nullptr;
    }
    Entry* Find(Cmd const* command) const { return FindFrom(command, m_first); }

    // Takes entry out of the list: at once when no pass runs, otherwise at the end of the
    // outermost pass. Either way the entry is no longer live.
    void Remove(Entry* entry)
    {
        entry->removed = true;
        entry->command = nullptr;
        if (m_depth == 0)
            Unlink(entry);
        else
            m_hasRemoved = true;
    }

    // Brackets one notification pass; passes nest.
    void BeginPass() { ++m_depth; }
    void EndPass()
    {
        if (--m_depth == 0 && m_hasRemoved) {
            m_hasRemoved = false;
            Entry* entry = m_first;
            while (entry) {
                Entry* next = entry->next;
                if (entry->removed)
                    Unlink(entry);
                entry = next;
            }
        }
    }

    bool IsEmpty() const { return First() == nullptr; }

private:
    Entry* NewEntry()
    {
        if (m_inlineTaken)
            return new Entry;
        m_inlineTaken = true;
        m_inline = Entry();
        return &m_inline;
    }
    void FreeEntry(Entry* entry)
    {
        if (entry == &m_inline)
            m_inlineTaken = false;
        else
            delete entry;
    }
    void Unlink(Entry* entry)
    {
        if (entry->prev)
            entry->prev->next = entry->next;
        else
            m_first = entry->next;
        if (entry->next)
            entry->next->prev = entry->prev;
        else
            m_last = entry->prev;
        FreeEntry(entry);
    }

    Entry m_inline;
    Entry* m_first = nullptr;
    Entry* m_last = nullptr;
    int32_t m_depth = 0;
    bool m_hasRemoved = false;
    bool m_inlineTaken = false;
};

// Keeps a pass bracketed also when a listener throws.
template <class Cmd>
class TListenerPassScope {
public:
    explicit TListenerPassScope(TListenerList<Cmd>& list) : m_list(list) { m_list.BeginPass(); }
    ~TListenerPassScope() { m_list.EndPass(); }
    TListenerPassScope(TListenerPassScope const&) = delete;
    TListenerPassScope& operator=(TListenerPassScope const&) = delete;

private:
    TListenerList<Cmd>& m_list;
};

} // namespace Vesk::Core
