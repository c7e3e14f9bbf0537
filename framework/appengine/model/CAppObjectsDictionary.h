#pragma once

#include <string>

#include "framework/appengine/model/IAppObjectsDictionary.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"

namespace Vesk::AppEngine {

// A dictionary of dynamic objects by identifier with a message log for identifiers registered
// twice: the error "'" + name + "' : this object identifier already exists, use another
// identifier." (type 0, level 0). Listeners of the added and removed events run synchronously
// inside Add, Remove, Detach and Clear. Single-threaded: the thread of the model that holds it.
class CAppObjectsDictionary : public virtual IAppObjectsDictionary {
public:
    explicit CAppObjectsDictionary(Core::IMessageLog* log = nullptr);
    // Clears first, so listeners see every removal and owned objects go.
    ~CAppObjectsDictionary() override;
    CAppObjectsDictionary(const CAppObjectsDictionary&) = delete;
    CAppObjectsDictionary& operator=(const CAppObjectsDictionary&) = delete;

    Runtime::IDynamicObject* Find(const char* name) const override;
    Containers::IIterator<Runtime::IDynamicObject>* NewIterator() const override;
    Containers::IConstIterator<Runtime::IDynamicObject>* NewConstIterator() const override;
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override;
    EntryEventProvider& GetAddedEventProvider() const override;
    EntryEventProvider& GetRemovedEventProvider() const override;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IMessageLog* GetMessageLog() const override { return m_log; }
    void Clear() override;
    // False for a taken (or null) name: the existing entry stays, the new object is destroyed
    // at once when owned, and the error is logged when a log is set.
    bool Add(const char* name, Runtime::IDynamicObject* object, bool owned) override;
    Runtime::IDynamicObject* Detach(const char* name, bool& owned) override;
    void Remove(const char* name) override;
    // Calls visit (name, object) for every entry, as CDynamicObjectsDictionary::ForEachEntry.
    template <class Visit>
    void ForEachEntry(Visit&& visit) const
    {
        m_entries.ForEachEntry(visit);
    }

private:
    Runtime::CDynamicObjectsDictionary m_entries;
    Core::IMessageLog* m_log;
};

// The text logged for a taken identifier.
std::string DuplicateIdentifierMessage(const char* name);

} // namespace Vesk::AppEngine
