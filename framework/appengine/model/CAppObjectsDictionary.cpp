/*
 * Keeps objects by identifier in m_entries, to which lookup, iteration, events and removal are
 * forwarded directly. Add goes further: it turns a refused name into a logged error. The log
 * pointer is not owned and may be replaced at any time through SetMessageLog.
 */
#include "framework/appengine/model/CAppObjectsDictionary.h"

#include <string>

namespace Vesk::AppEngine {

std::string DuplicateIdentifierMessage(const char* name)
{
    return std::string("'") + (name != nullptr ? name : "") +
           "' : this object identifier already exists, use another identifier.";
}

CAppObjectsDictionary::CAppObjectsDictionary(Core::IMessageLog* log) : m_log(log) {}

CAppObjectsDictionary::~CAppObjectsDictionary()
{
    m_entries.Clear();
}

Runtime::IDynamicObject* CAppObjectsDictionary::Find(const char* name) const
{
    return m_entries.Find(name);
}

Containers::IIterator<Runtime::IDynamicObject>* CAppObjectsDictionary::NewIterator() const
{
    return m_entries.NewIterator();
}

Containers::IConstIterator<Runtime::IDynamicObject>* CAppObjectsDictionary::NewConstIterator() const
{
    return m_entries.NewConstIterator();
}

Containers::IConstValueIterator<const char*>* CAppObjectsDictionary::NewNamesIterator() const
{
    return m_entries.NewNamesIterator();
}

CAppObjectsDictionary::EntryEventProvider& CAppObjectsDictionary::GetAddedEventProvider() const
{
    return m_entries.GetAddedEventProvider();
}

CAppObjectsDictionary::EntryEventProvider& CAppObjectsDictionary::GetRemovedEventProvider() const
{
    return m_entries.GetRemovedEventProvider();
}

Core::IMessageLog* CAppObjectsDictionary::SetMessageLog(Core::IMessageLog* log)
{
    // Handing back the old log lets a caller install its own for a while and restore this one
    // afterwards.
    Core::IMessageLog* previous = m_log;
    m_log = log;
    return previous;
}

void CAppObjectsDictionary::Clear()
{
    m_entries.Clear();
}

bool CAppObjectsDictionary::Add(const char* name, Runtime::IDynamicObject* object, bool owned)
{
    // A refused object may already be destroyed when this returns, so the failure path uses the
    // name alone.
    if (m_entries.Add(name, object, owned))
        return true;
    // The entries refuse only a null or a taken name.
    if (name != nullptr && m_log != nullptr)
        m_log->Log(0, DuplicateIdentifierMessage(name).c_str(), 0);
    return false;
}

Runtime::IDynamicObject* CAppObjectsDictionary::Detach(const char* name, bool& owned)
{
    // Gives the caller a defined answer even when no entry has this name.
    owned = false;
    return m_entries.Detach(name, owned);
}

void CAppObjectsDictionary::Remove(const char* name)
{
    m_entries.Remove(name);
}

} // namespace Vesk::AppEngine
