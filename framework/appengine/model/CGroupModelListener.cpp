/*
 * Mirrors the matching entries of a dictionary into an object group. Connect walks the entries
 * already there, passing each to OnEntryAdded, and then registers for the added and removed
 * events, whose handlers also go through MemberName. Disconnect is final: it clears the
 * dictionary, so a later Connect returns false.
 */
#include "framework/appengine/model/CGroupModelListener.h"

#include <memory>

#include "framework/core/core/CCharString.h"

namespace Vesk::AppEngine {

CGroupModelListener::CGroupModelListener(const IConstAppObjectsDictionary* dictionary, DataModel::IObjectsGroup* group,
                                         const char* pattern, const char* alias)
    : m_dictionary(dictionary), m_group(group), m_pattern(pattern != nullptr ? pattern : "")
{
    // Set after m_pattern, which stands in for a null or empty alias.
    m_alias = alias != nullptr && *alias != '\0' ? alias : m_pattern;
}

CGroupModelListener::~CGroupModelListener()
{
    Disconnect();
}

void CGroupModelListener::Disconnect()
{
    // The flag limits removal to listeners that Connect has registered; a second call finds no
    // dictionary and removes nothing.
    if (m_dictionary != nullptr && m_listening) {
        m_dictionary->GetAddedEventProvider().RemoveListenerRef(m_entryAddedCommand);
        m_dictionary->GetRemovedEventProvider().RemoveListenerRef(m_entryRemovedCommand);
    }
    m_listening = false;
    m_dictionary = nullptr;
    m_group = nullptr;
}

bool CGroupModelListener::Connect()
{
    if (m_dictionary == nullptr)
        return false;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(m_dictionary->NewNamesIterator());
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> objects(m_dictionary->NewIterator());
    names->First();
    objects->First();
    // Names and objects come from separate iterators, so the pairs are right only while both run
    // through the dictionary in the same order.
    for (; !names->IsEnd() && !objects->IsEnd(); names->Next(), objects->Next()) {
        Runtime::IConstDynamicObjectsDictionary::Entry entry{names->GetValue(), &objects->GetValue()};
        OnEntryAdded(entry);
    }
    // A repeated Connect passes the entries on again but does not register the listeners twice.
    if (!m_listening) {
        m_dictionary->GetAddedEventProvider().AddListenerRef(m_entryAddedCommand);
        m_dictionary->GetRemovedEventProvider().AddListenerRef(m_entryRemovedCommand);
        m_listening = true;
    }
    return true;
}

void CGroupModelListener::OnEntryAdded(Runtime::IConstDynamicObjectsDictionary::Entry& entry)
{
    std::string name;
    if (m_group != nullptr && entry.object != nullptr && MemberName(entry, name))
        (void)m_group->AddObject(name.c_str(), entry.object);
}

void CGroupModelListener::OnEntryRemoved(Runtime::IConstDynamicObjectsDictionary::Entry& entry)
{
    std::string name;
    // The name is derived just as on adding, so the member removed is the one the entry was added
    // under.
    if (m_group != nullptr && entry.object != nullptr && MemberName(entry, name))
        m_group->RemoveObject(name.c_str());
}

bool CGroupModelListener::MemberName(const Runtime::IConstDynamicObjectsDictionary::Entry& entry, std::string& name) const
{
    if (entry.name == nullptr || !Core::MatchWildcard(entry.name, m_pattern.c_str(), true))
        return false;
    name = Core::RewriteWildcards(entry.name, m_pattern.c_str(), m_alias.c_str(), '*', false).GetString();
    return true;
}

} // namespace Vesk::AppEngine
