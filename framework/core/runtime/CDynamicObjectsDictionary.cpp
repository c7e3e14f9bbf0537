#include "framework/core/runtime/CDynamicObjectsDictionary.h"

#include <cstring>

#include "framework/core/containers/TStdConstIterator.h"
#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/core/containers/TStdIterator.h"
#include "framework/core/containers/TStdPairFirstValueAccess.h"
#include "framework/core/coreutilities/CJoinedText.h"

namespace Vesk::Runtime {

CDynamicObjectsDictionary::CDynamicObjectsDictionary() : m_map(0, CNameHash(), CNameEquals(), Map::allocator_type(m_blocks))
{
    m_map.max_load_factor(1.0f);
}

CDynamicObjectsDictionary::~CDynamicObjectsDictionary()
{
    // Listeners that outlive the dictionary see every entry leave.
    Clear();
}

IDynamicObject* CDynamicObjectsDictionary::Find(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = m_map.find(name);
    return found != m_map.end() ? found->second.object : nullptr;
}

Containers::IIterator<IDynamicObject>* CDynamicObjectsDictionary::NewIterator() const
{
    return new Containers::TStdIterator<IDynamicObject, Map, CDicoConverter>(&m_map);
}

Containers::IConstIterator<IDynamicObject>* CDynamicObjectsDictionary::NewConstIterator() const
{
    return new Containers::TStdConstIterator<IDynamicObject, Map, CDicoConstConverter>(&m_map);
}

Containers::IConstValueIterator<const char*>* CDynamicObjectsDictionary::NewNamesIterator() const
{
    return new Containers::TStdConstValueIterator<const char*, Map, Containers::TStdPairFirstValueAccess<const char*>>(&m_map);
}

void CDynamicObjectsDictionary::CSlot::KeepName(const char* name)
{
    const std::size_t size = std::strlen(name) + 1;
    char* copy = shortName;
    if (size > kShortNameRoom) {
        longName = std::make_unique_for_overwrite<char[]>(size);
        copy = longName.get();
    }
    std::memcpy(copy, name, size);
}

bool CDynamicObjectsDictionary::Add(const char* name, IDynamicObject* object, bool owned)
{
    Holder holder(object, owned);
    if (name == nullptr)
        return false;      // the holder deletes the object when owned
    const CName key(name); // hashed once, for the look-up and the insertion
    if (m_map.find(key) != m_map.end())
        return false;
    CSlot slot{std::move(holder), ++m_nextSerial, object, nullptr, {}};
    slot.KeepName(name);
    auto inserted = m_map.emplace(key, std::move(slot));
    // The key leaves the caller's text for the entry's own copy.
    const CName& kept = inserted.first->first;
    kept.text = inserted.first->second.Name();
    Entry entry{kept.text, object};
    m_added.Notify(entry);
    return true;
}

std::optional<CDynamicObjectsDictionary::Holder> CDynamicObjectsDictionary::Take(const CName& key, std::uint64_t serial)
{
    auto found = m_map.find(key);
    if (found == m_map.end() || found->second.serial != serial)
        return std::nullopt;
    return Erase(found);
}

CDynamicObjectsDictionary::Holder CDynamicObjectsDictionary::Erase(Map::iterator position)
{
    Holder taken = std::move(position->second.holder);
    m_map.erase(position);
    return taken;
}

std::optional<CDynamicObjectsDictionary::Holder> CDynamicObjectsDictionary::NotifyAndTake(Map::iterator position,
                                                                                          const char* name)
{
    // Nobody to tell: the entry leaves at once (an owned object goes with the returned holder,
    // after the erase).
    if (!m_removed.HasListeners())
        return Erase(position);
    // The entry is looked up again after the listeners ran, by a private copy of its name: a
    // listener may remove it (freeing the stored name, which may be the caller's name too) or
    // change the map.
    const std::uint64_t serial = position->second.serial;
    const CoreUtilities::CJoinedText copy{position->first.text}; // on the stack when short
    const CName key(copy.c_str(), position->first.hash);
    Entry entry{name != nullptr ? name : copy.c_str(), position->second.object};
    m_removed.Notify(entry);
    return Take(key, serial);
}

void CDynamicObjectsDictionary::Remove(const char* name)
{
    if (name == nullptr)
        return;
    auto found = m_map.find(name);
    if (found == m_map.end())
        return;
    NotifyAndTake(found, name); // the returned holder deletes an owned object
}

IDynamicObject* CDynamicObjectsDictionary::Detach(const char* name, bool& owned)
{
    owned = false;
    if (name == nullptr)
        return nullptr;
    auto found = m_map.find(name);
    if (found == m_map.end())
        return nullptr;
    const bool wasOwned = found->second.holder.IsOwned();
    std::optional<Holder> taken = NotifyAndTake(found, name);
    if (!taken)
        return nullptr; // a listener removed the entry (and its object) meanwhile
    owned = wasOwned;
    return taken->Detach();
}

void CDynamicObjectsDictionary::Clear()
{
    // One entry at a time, looked up afresh after its listeners ran, so that listeners may
    // change the dictionary without invalidating the walk.
    while (!m_map.empty())
        NotifyAndTake(m_map.begin(), nullptr);
}

} // namespace Vesk::Runtime
