// CModelState: capturing the persistent values of a dictionary of model objects.
#include <algorithm>
#include <memory>
#include <string>

#include "framework/appengine/model/CMetadataItemPersistentProxy.h"
#include "framework/appengine/model/CModelState.h"
#include "framework/core/containers/IIterator.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/ObjectPersistence.h"

namespace Vesk::AppEngine {

namespace {

template <class I>
I* Face(Runtime::IDynamicObject& object)
{
    return static_cast<I*>(object.GetMember(Runtime::TTypeInfo<I>::Id()));
}

const DataModel::IConstObjectInfo* ObjectInfo(const Runtime::IDynamicObject& object)
{
    return static_cast<const DataModel::IConstObjectInfo*>(object.GetMember(DataModel::kConstObjectInfoId));
}

std::string Suffixed(const char* name, const char* suffix)
{
    return std::string(name != nullptr ? name : "") + suffix;
}

// Calls visit (name, object) for every entry of the dictionary, its names and objects walked in step.
template <class Visit>
void ForEachObject(const Runtime::IConstDynamicObjectsDictionary& objects, Visit visit)
{
    // The caller owns both iterators, so the unique_ptrs free them on every way out.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects.NewNamesIterator());
    std::unique_ptr<Containers::IIterator<Runtime::IDynamicObject>> values(objects.NewIterator());
    if (!names || !values)
        return;
    // Stops at the end of the shorter sequence, so a name is never paired with a missing object.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        visit(names->GetValue(), values->GetValue());
}

} // namespace

void CModelState::CaptureFrom(const Runtime::IConstDynamicObjectsDictionary& objects,
                              const Containers::IConstNamedAttributes* context)
{
    // The outermost capture has no enclosing groups. This one path is then passed by reference
    // through all nested captures, metadata included, so a group can recognise itself at any depth
    // below.
    CGroupPath path;
    CaptureFrom(objects, context, path);
}

void CModelState::CaptureFrom(const Runtime::IConstDynamicObjectsDictionary& objects,
                              const Containers::IConstNamedAttributes* context, CGroupPath& path)
{
    // Earlier contents go first, because the capture steps only append. The context is copied
    // before the walk, since the policy checks and the nested captures below read m_context.
    Clear();
    if (context != nullptr)
        m_context = *context;
    // One walk: the lists are sorted afterwards, so the counts need no pass of their own.
    ForEachObject(objects, [this, &path](const char* name, Runtime::IDynamicObject& object) {
        // The three steps are independent: one object can leave a count, a metadata state and a
        // value. For an object named "voices" the first two are filed as "voices.count" and
        // "voices.meta", the value under the plain name.
        CaptureCollectionCount(name, object);
        CaptureMetadata(name, object, path);
        CaptureValue(name, object, path);
    });
    SortLists();
    // With a factory, CaptureValue has already given each captured property its init command, so
    // the flag is set only in that case.
    m_initsReady = m_initFactory != nullptr;
}

void CModelState::CaptureCollectionCount(const char* name, Runtime::IDynamicObject& object)
{
    // Counts are recorded without asking the persistency policy, unlike the values in
    // CaptureValue.
    if (const auto* collection = Face<DataModel::ICollection>(object))
        m_collectionCounts.emplace_back(Suffixed(name, ".count").c_str(), collection->GetCount());
}

CModelState CModelState::NewNestedState() const
{
    // The nested state shares the parent's factory pointer and sits one level deeper. The depth
    // checks in CaptureMetadata and CaptureGroup rely on this increment to end the recursion.
    CModelState nested(m_initFactory);
    nested.m_nestingDepth = m_nestingDepth + 1;
    return nested;
}

void CModelState::CaptureMetadata(const char* name, const Runtime::IDynamicObject& object, CGroupPath& path)
{
    const DataModel::IConstObjectInfo* info = ObjectInfo(object);
    const Runtime::IClonableNamedObjectsFactory* metadata = info != nullptr ? info->GetFactory() : nullptr;
    // At the depth limit metadata is left out silently, while the object's own value is still
    // captured.
    if (metadata == nullptr || m_nestingDepth >= kMaxNestingDepth)
        return;
    Runtime::CDynamicObjectsDictionary items;
    // When this returns false, no ".meta" entry is made at all, rather than an empty one.
    if (!CMetadataItemPersistentProxy::AddProxiesForSaving(items, *metadata,
                                                           DataModel::CDataModelPersistencyPolicy::GetInstance(), &m_context))
        return;
    CModelState nested = NewNestedState();
    // The items dictionary is local, so the nested capture has to finish reading it before this
    // method returns.
    nested.CaptureFrom(items, &m_context, path);
    m_meta.emplace_back(Suffixed(name, ".meta").c_str(), nested);
}

// Decides whether a value is stored. The policy can refuse the object outright, or allow it and
// set skipWhenDefault; then an object still at its default is left out, while a changed one is
// kept.
bool CModelState::CanSave(const DataModel::IConstObjectInfo& info, const Runtime::IDynamicObject& object) const
{
    bool skipWhenDefault = false;
    if (!DataModel::CDataModelPersistencyPolicy::GetInstance().IsPersistent(&m_context, &info, &skipWhenDefault))
        return false;
    return !(skipWhenDefault && DataModel::Objects::IsObjectAtDefault(object));
}

void CModelState::CaptureValue(const char* name, Runtime::IDynamicObject& object, CGroupPath& path)
{
    // The first matching interface decides, so an object that is both a parameter and a curve is
    // stored as a parameter only. CanSave is tested inside each branch, so a refused object does
    // not fall through to a later kind.
    if (const auto* param = Face<DataModel::ICaptureParam>(object)) {
        if (CanSave(param->GetObjectInfo(), object))
            m_params.emplace_back(name, param->GetValue());
    } else if (const auto* curve = Face<DataModel::ICaptureCurve>(object)) {
        if (CanSave(curve->GetObjectInfo(), object))
            m_curves.emplace_back(name, curve->GetValue().Clone());
    } else if (const auto* surface = Face<DataModel::ICaptureSurface>(object)) {
        if (CanSave(surface->GetObjectInfo(), object))
            m_surfaces.emplace_back(name, surface->GetValue().Clone());
    } else if (const auto* string = Face<DataModel::ICaptureString>(object)) {
        if (CanSave(string->GetObjectInfo(), object))
            m_strings.emplace_back(name, const_cast<char*>(string->GetValue()));
    } else if (const auto* property = Face<DataModel::ICaptureCustomProperty>(object)) {
        if (CanSave(property->GetObjectInfo(), object))
            m_properties.emplace_back(name, property->GetValue().Clone(), NewInitCommand(m_initFactory, &property->GetInfo()));
    } else if (auto* group = Face<DataModel::IObjectsGroup>(object)) {
        CaptureGroup(name, object, *group, path);
    }
}

void CModelState::CaptureGroup(const char* name, Runtime::IDynamicObject& object, DataModel::IObjectsGroup& group,
                               CGroupPath& path)
{
    // A group that holds itself, directly or through other groups, is captured once on a path.
    if (m_nestingDepth >= kMaxNestingDepth || std::find(path.begin(), path.end(), &group) != path.end())
        return;
    if (!CanSave(group.GetObjectInfo(), object))
        return;
    CModelState nested = NewNestedState();
    // The path holds only the groups now being captured, compared by address. If A holds B and C,
    // and both hold D, D is captured under each, because B has been popped before C is entered. If
    // D held A, A would be found on the path and skipped.
    path.push_back(&group);
    nested.CaptureFrom(group.GetObjects(), &m_context, path);
    path.pop_back();
    m_groups.emplace_back(name, nested);
}

} // namespace Vesk::AppEngine
