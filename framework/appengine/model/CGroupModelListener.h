#pragma once

#include <string>

#include "framework/appengine/model/IAppObjectsDictionary.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/datamodel/IObjectsGroup.h"

namespace Vesk::AppEngine {

// Keeps an object group filled with every dictionary entry whose identifier matches a pattern
// with "*" wildcards (a GROUP item such as "mixer.*.gain"): the member name is the alias with its
// wildcards replaced, in order, by what the pattern's wildcards matched ("gain_*" gives gain_3
// for mixer.3.gain). Entries that come later join the group, entries that leave quit it.
//
// Threads: the thread that adds and removes dictionary entries, the model's.
class CGroupModelListener : public virtual Core::IDisconnect {
public:
    using EntryCommand = Core::TArgCommand<CGroupModelListener, Runtime::IConstDynamicObjectsDictionary::Entry&>;

    // Nothing is owned. An empty alias means the pattern itself (members keep their names).
    CGroupModelListener(const IConstAppObjectsDictionary* dictionary, DataModel::IObjectsGroup* group, const char* pattern,
                        const char* alias);
    ~CGroupModelListener() override;
    CGroupModelListener(const CGroupModelListener&) = delete;
    CGroupModelListener& operator=(const CGroupModelListener&) = delete;

    // Stops listening and forgets the dictionary and the group.
    void Disconnect() override;
    // Adds every matching entry, then follows the dictionary; false without a dictionary.
    [[nodiscard]] bool Connect();

    void OnEntryAdded(Runtime::IConstDynamicObjectsDictionary::Entry& entry);
    void OnEntryRemoved(Runtime::IConstDynamicObjectsDictionary::Entry& entry);

private:
    // The member name of a matching entry; false when the entry does not match.
    bool MemberName(const Runtime::IConstDynamicObjectsDictionary::Entry& entry, std::string& name) const;

    EntryCommand m_entryAddedCommand{this, &CGroupModelListener::OnEntryAdded};
    EntryCommand m_entryRemovedCommand{this, &CGroupModelListener::OnEntryRemoved};
    const IConstAppObjectsDictionary* m_dictionary;
    DataModel::IObjectsGroup* m_group;
    std::string m_pattern;
    std::string m_alias;
    bool m_listening = false;
};

} // namespace Vesk::AppEngine
