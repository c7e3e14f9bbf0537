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
// own names (no copies, no node per name), filled once and probed once per object.
class CMentionedNames {
public:
    explicit CMentionedNames(std::size_t count)
    {
        std::size_t slots = 16;
        while (slots < count * 2)
            slots *= 2;
        m_slots.assign(slots, CSlot{0, nullptr});
    }

    template <class Entry>
    void AddAll(const std::list<Entry>& entries)
    {
        for (const Entry& entry : entries)
            Add(entry.GetName() != nullptr ? entry.GetName() : "");
    }

    bool Contains(const char* name) const
    {
        const std::uint64_t hash = CoreUtilities::CCharHash::Hash(name);
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hash & mask; m_slots[slot].name != nullptr; slot = (slot + 1) & mask) {
            if (m_slots[slot].hash == hash && std::strcmp(m_slots[slot].name, name) == 0)
                return true;
        }
        return false;
    }

private:
    struct CSlot {
        std::uint64_t hash;
        const char* name;
    };

    void Add(const char* name)
    {
        if (Contains(name))
            return;
        const std::uint64_t hash = CoreUtilities::CCharHash::Hash(name);
        const std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hash & mask;
        while (m_slots[slot].name != nullptr)
            slot = (slot + 1) & mask;
        m_slots[slot] = CSlot{hash, name};
    }

    std::vector<CSlot> m_slots;
};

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
    if (!m_partial)
        ResetUnmentioned(objects);
    ApplyValues(objects);
    ApplyProperties(objects);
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

void CModelState::ResetUnmentioned(Runtime::IDynamicObjectsDictionary& objects) const
{
    // The names stay with the lists' entries for the whole call.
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
    if (names) {
        for (names->First(); !names->IsEnd(); names->Next()) {
            const char* name = names->GetValue();
            if (name != nullptr && !mentioned.Contains(name))
                unmentioned.emplace_back(name);
        }
    }
    std::sort(unmentioned.begin(), unmentioned.end());
    for (const std::string& name : unmentioned) {
        Runtime::IDynamicObject* object = objects.Find(name.c_str());
        const DataModel::IConstObjectInfo* info = object != nullptr ? ObjectInfo(*object) : nullptr;
        if (info != nullptr && CanLoad(*info))
            DataModel::Objects::ResetObjectToDefault(*object);
    }
}

void CModelState::ApplyValues(Runtime::IDynamicObjectsDictionary& objects)
{
    for (const CParamEntry& entry : m_params) {
        auto* param = FindFace<DataModel::ICaptureParam>(objects, entry.GetName());
        if (param != nullptr && CanLoad(param->GetObjectInfo()))
            param->SetValue(entry.GetValue());
    }
    for (const CCurveEntry& entry : m_curves) {
        auto* curve = entry.GetObject() != nullptr ? FindFace<DataModel::ICaptureCurve>(objects, entry.GetName()) : nullptr;
        if (curve != nullptr && CanLoad(curve->GetObjectInfo()))
            curve->SetValue(*entry.GetObject());
    }
    for (const CSurfaceEntry& entry : m_surfaces) {
        auto* surface = entry.GetObject() != nullptr ? FindFace<DataModel::ICaptureSurface>(objects, entry.GetName()) : nullptr;
        if (surface != nullptr && CanLoad(surface->GetObjectInfo()))
            surface->SetValue(*entry.GetObject());
    }
    for (const CStringEntry& entry : m_strings) {
        auto* string = FindFace<DataModel::ICaptureString>(objects, entry.GetName());
        if (string != nullptr && CanLoad(string->GetObjectInfo()))
            string->SetValue(entry.GetValue());
    }
}

void CModelState::ApplyProperties(Runtime::IDynamicObjectsDictionary& objects)
{
    for (CPropertyEntry& entry : m_properties) {
        auto* property = FindFace<DataModel::ICaptureCustomProperty>(objects, entry.GetName());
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
