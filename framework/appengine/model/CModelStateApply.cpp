// CModelState: applying a state to a dictionary of model objects.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CMetadataItemPersistentProxy.h"
#include "framework/appengine/model/CModelState.h"
#include "framework/core/coreutilities/CCharHash.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::AppEngine {

namespace {

constexpr std::size_t kCountSuffixLength = 6; // ".count"
constexpr std::size_t kMetaSuffixLength = 5;  // ".meta"

template <class I>
I* FindFace(const Runtime::IConstDynamicObjectsDictionary& objects, const char* name)
{
    Runtime::IDynamicObject* object = objects.Find(name);
    return object != nullptr ? static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::Id())) : nullptr;
}

const DataModel::IConstObjectInfo* ObjectInfo(const Runtime::IDynamicObject& object)
{
    return static_cast<const DataModel::IConstObjectInfo*>(object.GetMember(DataModel::kConstObjectInfoId));
}

// The entry's name without its last suffixLength characters; false when the name is not longer.
bool OwnerName(const char* name, std::size_t suffixLength, std::string& owner)
{
    const std::size_t length = name != nullptr ? std::strlen(name) : 0;
    if (length <= suffixLength)
        return false;
    owner.assign(name, length - suffixLength);
    return true;
}

// The names an apply mentions, for the reset of the others: an open-addressing set of the entries'
// own names (no copies, no node per name), filled once and probed once per object of the
// dictionary. Each slot also keeps the object its name found, and the set remembers which slot
// every entry added went to, in the order added.
class CMentionedNames {
public:
    explicit CMentionedNames(std::size_t count)
    {
        std::size_t slots = 16;
        while (slots < count * 2)
            slots *= 2;
        m_slots.assign(slots, CSlot{0, nullptr, nullptr});
        m_order.reserve(count);
    }

    template <class Entry>
    void AddAll(const std::list<Entry>& entries)
    {
        for (const Entry& entry : entries)
            m_order.push_back(Add(entry.GetName() != nullptr ? entry.GetName() : ""));
    }

    // Files the object under its name when the name is mentioned; false when it is not.
    bool SetObject(const char* name, Runtime::IDynamicObject* object)
    {
        const std::size_t slot = FindSlot(name, CoreUtilities::CCharHash::Hash(name));
        if (m_slots[slot].name == nullptr)
            return false;
        m_slots[slot].object = object;
        return true;
    }

    // The objects of the entries added, in the order added (null where the name found nothing).
    std::vector<Runtime::IDynamicObject*> ObjectsInOrder() const
    {
        std::vector<Runtime::IDynamicObject*> objects;
        objects.reserve(m_order.size());
        for (const std::size_t slot : m_order)
            objects.push_back(m_slots[slot].object);
        return objects;
    }

private:
    struct CSlot {
        std::uint64_t hash;
        const char* name;
        Runtime::IDynamicObject* object;
    };

    // The slot of the name, or the empty slot where it would go.
    std::size_t FindSlot(const char* name, std::uint64_t hash) const
    {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hash & mask;
        while (m_slots[slot].name != nullptr && !(m_slots[slot].hash == hash && std::strcmp(m_slots[slot].name, name) == 0))
            slot = (slot + 1) & mask;
        return slot;
    }

    std::size_t Add(const char* name)
    {
        const std::uint64_t hash = CoreUtilities::CCharHash::Hash(name);
        const std::size_t slot = FindSlot(name, hash);
        if (m_slots[slot].name == nullptr)
            m_slots[slot] = CSlot{hash, name, nullptr};
        return slot;
    }

    std::vector<CSlot> m_slots;
    std::vector<std::size_t> m_order;
};

// Raises a flag when an entry is added to or removed from a dictionary.
class CDictionaryChangeFlag : public Runtime::IConstDynamicObjectsDictionary::EntryEventProvider::Command {
public:
    void Execute(Runtime::IConstDynamicObjectsDictionary::Entry&) override { m_changed = true; }
    bool IsRaised() const { return m_changed; }

private:
    bool m_changed = false;
};

} // namespace

// The objects that the names of the value entries (params, curves, surfaces, strings, properties,
// in list order) found in the dictionary during the reset walk of a full apply, so that the values
// are written without a second lookup by name. They are believed only while no entry was added to
// or removed from the dictionary since the walk (resetting objects runs their listeners); otherwise,
// and for a partial state, which has no walk, every name is looked up again.
class CModelState::CEntryObjects {
public:
    explicit CEntryObjects(const Runtime::IConstDynamicObjectsDictionary& objects) : m_dictionary(objects)
    {
        objects.GetAddedEventProvider().AddListenerRef(m_changes);
        objects.GetRemovedEventProvider().AddListenerRef(m_changes);
    }
    ~CEntryObjects()
    {
        m_dictionary.GetAddedEventProvider().RemoveListenerRef(m_changes);
        m_dictionary.GetRemovedEventProvider().RemoveListenerRef(m_changes);
    }
    CEntryObjects(const CEntryObjects&) = delete;
    CEntryObjects& operator=(const CEntryObjects&) = delete;

    void Learn(std::vector<Runtime::IDynamicObject*> objects) { m_objects = std::move(objects); }

    // The object of the next value entry, whose name is given.
    Runtime::IDynamicObject* Next(const char* name)
    {
        const std::size_t position = m_next++;
        if (!m_changes.IsRaised() && position < m_objects.size())
            return m_objects[position];
        return m_dictionary.Find(name);
    }

    template <class I>
    I* NextFace(const char* name)
    {
        Runtime::IDynamicObject* object = Next(name);
        return object != nullptr ? static_cast<I*>(object->GetMember(Runtime::TTypeInfo<I>::Id())) : nullptr;
    }

private:
    const Runtime::IConstDynamicObjectsDictionary& m_dictionary;
    CDictionaryChangeFlag m_changes;
    std::vector<Runtime::IDynamicObject*> m_objects;
    std::size_t m_next = 0;
};

namespace {
} // namespace

bool CModelState::CanLoad(const DataModel::IConstObjectInfo& info) const
{
    return DataModel::CDataModelPersistencyPolicy::GetInstance().IsLoadable(&m_context, &info);
}

void CModelState::ApplyTo(Runtime::IDynamicObjectsDictionary& objects)
{
    ApplyCollectionCounts(objects);
    ApplyMetadata(objects);
    ApplyGroups(objects);
    CEntryObjects entryObjects(objects);
    if (!m_partial)
        ResetUnmentioned(objects, entryObjects);
    ApplyValues(entryObjects);
    ApplyProperties(entryObjects);
    m_initsReady = m_initFactory != nullptr;
}

bool CModelState::ApplyCollectionCount(const CCountEntry& entry, Runtime::IDynamicObjectsDictionary& objects) const
{
    std::string name;
    if (!OwnerName(entry.GetName(), kCountSuffixLength, name))
        return false;
    auto* collection = FindFace<DataModel::ICollection>(objects, name.c_str());
    if (collection == nullptr)
        return false;
    // The stored count is outside input: never more items than the cap, never fewer than none.
    const std::int32_t count = std::clamp(entry.GetValue(), std::int32_t{0}, kMaxCollectionCount);
    const int current = collection->GetCount();
    if (current == count)
        return false;
    const DataModel::Objects::IConstParamInfo* info = collection->GetCountInfo();
    if (info != nullptr && !CanLoad(*info))
        return false;
    collection->SetCount(count);
    // A collection that clamps the count may not change at all: only a real change starts over.
    return collection->GetCount() != current;
}

void CModelState::ApplyCollectionCounts(Runtime::IDynamicObjectsDictionary& objects) const
{
    // Setting a count creates or removes items, and with them other collections: after each real
    // change the walk starts over, going on with the list's second entry.
    int restarts = 0;
    auto entry = m_collectionCounts.begin();
    while (entry != m_collectionCounts.end()) {
        if (ApplyCollectionCount(*entry, objects) && restarts < kMaxCountRestarts) {
            ++restarts;
            entry = std::next(m_collectionCounts.begin());
            continue;
        }
        ++entry;
    }
}

void CModelState::ApplyMetadata(Runtime::IDynamicObjectsDictionary& objects)
{
    std::string owner;
    for (CStateEntry& entry : m_meta) {
        if (!OwnerName(entry.GetName(), kMetaSuffixLength, owner))
            continue;
        Runtime::IDynamicObject* object = objects.Find(owner.c_str());
        const DataModel::IConstObjectInfo* info = object != nullptr ? ObjectInfo(*object) : nullptr;
        const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
        if (metadata == nullptr)
            continue;
        Runtime::CDynamicObjectsDictionary items;
        if (CMetadataItemPersistentProxy::AddProxiesForLoading(items, *metadata,
                                                               DataModel::CDataModelPersistencyPolicy::GetInstance(), &m_context))
            entry.GetValue().ApplyTo(items);
    }
}

void CModelState::ApplyGroups(Runtime::IDynamicObjectsDictionary& objects)
{
    for (CStateEntry& entry : m_groups) {
        auto* group = FindFace<DataModel::IObjectsGroup>(objects, entry.GetName());
        if (group != nullptr && CanLoad(group->GetObjectInfo()))
            entry.GetValue().ApplyTo(group->GetObjects());
    }
}

void CModelState::ResetUnmentioned(Runtime::IDynamicObjectsDictionary& objects, CEntryObjects& entryObjects) const
{
    // The names stay with the lists' entries for the whole call. The value lists go first, in the
    // order ApplyValues and ApplyProperties walk them.
    CMentionedNames mentioned(m_params.size() + m_curves.size() + m_surfaces.size() + m_strings.size() + m_properties.size() +
                              m_collectionCounts.size() + m_groups.size());
    mentioned.AddAll(m_params);
    mentioned.AddAll(m_curves);
    mentioned.AddAll(m_surfaces);
    mentioned.AddAll(m_strings);
    mentioned.AddAll(m_properties);
    mentioned.AddAll(m_collectionCounts);
    mentioned.AddAll(m_groups);

    std::vector<std::string> unmentioned;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects.NewNamesIterator());
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> values(objects.NewIterator());
    if (names && values) {
        for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
            const char* name = names->GetValue();
            if (name != nullptr && !mentioned.SetObject(name, &values->GetValue()))
                unmentioned.emplace_back(name);
        }
        entryObjects.Learn(mentioned.ObjectsInOrder());
    }
    std::sort(unmentioned.begin(), unmentioned.end());
    for (const std::string& name : unmentioned) {
        Runtime::IDynamicObject* object = objects.Find(name.c_str());
        const DataModel::IConstObjectInfo* info = object != nullptr ? ObjectInfo(*object) : nullptr;
        if (info != nullptr && CanLoad(*info))
            DataModel::Objects::ResetObjectToDefault(*object);
    }
}

void CModelState::ApplyValues(CEntryObjects& entryObjects)
{
    for (const CParamEntry& entry : m_params) {
        auto* param = entryObjects.NextFace<DataModel::ICaptureParam>(entry.GetName());
        if (param != nullptr && CanLoad(param->GetObjectInfo()))
            param->SetValue(entry.GetValue());
    }
    for (const CCurveEntry& entry : m_curves) {
        auto* curve = entryObjects.NextFace<DataModel::ICaptureCurve>(entry.GetName());
        if (entry.GetObject() != nullptr && curve != nullptr && CanLoad(curve->GetObjectInfo()))
            curve->SetValue(*entry.GetObject());
    }
    for (const CSurfaceEntry& entry : m_surfaces) {
        auto* surface = entryObjects.NextFace<DataModel::ICaptureSurface>(entry.GetName());
        if (entry.GetObject() != nullptr && surface != nullptr && CanLoad(surface->GetObjectInfo()))
            surface->SetValue(*entry.GetObject());
    }
    for (const CStringEntry& entry : m_strings) {
        auto* string = entryObjects.NextFace<DataModel::ICaptureString>(entry.GetName());
        if (string != nullptr && CanLoad(string->GetObjectInfo()))
            string->SetValue(entry.GetValue());
    }
}

void CModelState::ApplyProperties(CEntryObjects& entryObjects)
{
    for (CPropertyEntry& entry : m_properties) {
        auto* property = entryObjects.NextFace<DataModel::ICaptureCustomProperty>(entry.GetName());
        if (property == nullptr)
            continue;
        DataModel::Objects::IDynamicPropertyValue* value = entry.GetObject();
        if (!m_initsReady && m_initFactory != nullptr) {
            auto* command = NewInitCommand(m_initFactory, &property->GetInfo());
            entry.SetCommand(command);
            if (command != nullptr)
                command->Execute(value);
        }
        if (value != nullptr && CanLoad(property->GetObjectInfo()))
            property->SetValue(*value);
    }
}

} // namespace Vesk::AppEngine
