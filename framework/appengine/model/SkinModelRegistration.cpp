// The registration operations of the skin model: one generic registration over a table of kinds.
// A kind says how its dynamic object is built, which information entries come first and which
// other sub-objects follow; the flavour of the object handed in (plain, value or action wrapper,
// multi-thread or action proxy, timer proxy, collection) follows from the faces it offers.

#include <cstring>
#include <type_traits>

#include "framework/appengine/model/CSkinModel.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/appengine/model/ModelObjectBuilders.h"
#include "framework/appengine/model/SkinModelSubObjects.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/IProxyValueUpdate.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::AppEngine {

using DataModel::IConstObjectsGroup;
using DataModel::IObjectsGroup;
using DataModel::Objects::IConstAction;

// A kind of model object, seen through its face F.
template <class F>
struct SModelKind {
    Runtime::IDynamicObject* (*build)(const CModelObjectBuildContext& context, F* object, bool owned);
    // Information entries (a failure stops the registration's other sub-objects); may be null.
    bool (*info)(ISkinModel& model, const char* id, F& object, const ISkinModelExposure* filter);
    // The kind's other sub-objects, in their order.
    bool (*others)(ISkinModel& model, const char* id, F& object, const ISkinModelExposure* filter);
};

namespace {

const Runtime::INamedObjectsFactory* MetadataOf(const DataModel::IConstObjectInfo& info)
{
    return info.GetFactory();
}

// The sub-objects of a read-only capture object after its fields: ".capturing", ".meta." items,
// ".value_changed".
template <class IConst>
bool ExposeConstTail(ISkinModel& model, const char* id, IConst& object, const ISkinModelExposure* filter)
{
    bool ok = ExposeCapturing(model, id, object, filter);
    ok &= model.ExposeMetadata(id, MetadataOf(object.GetInfo()), filter);
    ok &= ExposeValueChanged(model, id, object, filter);
    return ok;
}

// The same for a writable one, with ".BeginCapture", ".EndCapture", ".ResetValue" before the event.
template <class IWritable>
bool ExposeWritableTail(ISkinModel& model, const char* id, IWritable& object, const ISkinModelExposure* filter)
{
    bool ok = ExposeCapturing(model, id, object, filter);
    ok &= model.ExposeMetadata(id, MetadataOf(object.GetInfo()), filter);
    ok &= ExposeCaptureActions(model, id, object, filter, false);
    ok &= ExposeResetAction(model, id, object, filter);
    ok &= ExposeValueChanged(model, id, object, filter);
    return ok;
}

template <class F, class Info>
bool ExposeInfoOf(ISkinModel& model, const char* id, F& object, const ISkinModelExposure* filter)
{
    return ExposeInfo(model, id, static_cast<const Info&>(object.GetInfo()), filter);
}

bool ExposeConstParamObjects(ISkinModel& model, const char* id, IConstCaptureParam& param, const ISkinModelExposure* filter)
{
    bool ok = ExposeParamInfoObjects(model, id, param, filter);
    return ExposeConstTail(model, id, param, filter) && ok;
}

bool ExposeParamObjects(ISkinModel& model, const char* id, ICaptureParam& param, const ISkinModelExposure* filter)
{
    bool ok = ExposeParamInfoObjects(model, id, static_cast<IConstCaptureParam&>(param), filter);
    return ExposeWritableTail(model, id, param, filter) && ok;
}

// The editable parameter: editable fields, ".capturing" with the capture actions, ".ResetValue",
// then the metadata and ".value_changed".
bool ExposeCaptureParamObjects(ISkinModel& model, const char* id, DataModel::Objects::CCaptureParam& param,
                               const ISkinModelExposure* filter)
{
    bool ok = ExposeParamInfoObjects(model, id, param, filter);
    ok &= ExposeCaptureActions(model, id, param, filter, true);
    ok &= ExposeResetAction(model, id, static_cast<ICaptureParam&>(param), filter);
    ok &= model.ExposeMetadata(id, MetadataOf(param.GetInfo()), filter);
    ok &= ExposeValueChanged(model, id, param, filter);
    return ok;
}

bool ExposeConstStringObjects(ISkinModel& model, const char* id, IConstCaptureString& string, const ISkinModelExposure* filter)
{
    bool ok = ExposeStringObjects(model, id, string, filter);
    return ExposeConstTail(model, id, string, filter) && ok;
}

bool ExposeWritableStringObjects(ISkinModel& model, const char* id, ICaptureString& string, const ISkinModelExposure* filter)
{
    bool ok = ExposeStringObjects(model, id, string, filter);
    return ExposeWritableTail(model, id, string, filter) && ok;
}

bool ExposeNothing(ISkinModel&, const char*, DataModel::IConstCollection&, const ISkinModelExposure*)
{
    return true;
}
bool ExposeNothing(ISkinModel&, const char*, DataModel::ICollection&, const ISkinModelExposure*)
{
    return true;
}

bool ExposeGroupObjects(ISkinModel& model, const char* id, IObjectsGroup& group, const ISkinModelExposure* filter)
{
    bool ok = ExposeCapturing(model, id, group, filter);
    ok &= model.ExposeMetadata(id, MetadataOf(group.GetInfo()), filter);
    ok &= ExposeCaptureActions(model, id, group, filter, false);
    ok &= ExposeResetAction(model, id, group, filter);
    ok &= ExposeValueChanged(model, id, group, filter);
    return ok;
}

bool ExposeConstGroupObjects(ISkinModel& model, const char* id, IConstObjectsGroup& group, const ISkinModelExposure* filter)
{
    bool ok = ExposeCapturing(model, id, group, filter);
    ok &= model.ExposeMetadata(id, MetadataOf(group.GetInfo()), filter);
    ok &= ExposeValueChanged(model, id, group, filter);
    return ok;
}

Runtime::IDynamicObject* BuildCaptureParam(const CModelObjectBuildContext& context, DataModel::Objects::CCaptureParam* param,
                                           bool owned)
{
    return CreateParamObject(context, param, owned);
}

// The table of kinds.
const SModelKind<IConstCaptureParam> kConstParam{
    &CreateConstParamObject, &ExposeInfoOf<IConstCaptureParam, DataModel::Objects::IConstParamInfo>, &ExposeConstParamObjects};
const SModelKind<ICaptureParam> kParam{&CreateParamObject, &ExposeInfoOf<ICaptureParam, DataModel::Objects::IConstParamInfo>,
                                       &ExposeParamObjects};
const SModelKind<DataModel::Objects::CCaptureParam> kCaptureParam{
    &BuildCaptureParam, &ExposeInfoOf<DataModel::Objects::CCaptureParam, DataModel::Objects::IConstParamInfo>,
    &ExposeCaptureParamObjects};
const SModelKind<IConstCaptureCurve> kConstCurve{&CreateConstCurveObject,
                                                 &ExposeInfoOf<IConstCaptureCurve, DataModel::Objects::IConstCurveInfo>,
                                                 &ExposeConstTail<IConstCaptureCurve>};
const SModelKind<ICaptureCurve> kCurve{&CreateCurveObject, &ExposeInfoOf<ICaptureCurve, DataModel::Objects::IConstCurveInfo>,
                                       &ExposeWritableTail<ICaptureCurve>};
const SModelKind<IConstCaptureSurface> kConstSurface{&CreateConstSurfaceObject,
                                                     &ExposeInfoOf<IConstCaptureSurface, DataModel::Objects::IConstSurfaceInfo>,
                                                     &ExposeConstTail<IConstCaptureSurface>};
const SModelKind<ICaptureSurface> kSurface{&CreateSurfaceObject,
                                           &ExposeInfoOf<ICaptureSurface, DataModel::Objects::IConstSurfaceInfo>,
                                           &ExposeWritableTail<ICaptureSurface>};
const SModelKind<IConstCaptureString> kConstString{&CreateConstStringObject, nullptr, &ExposeConstStringObjects};
const SModelKind<ICaptureString> kString{&CreateStringObject, nullptr, &ExposeWritableStringObjects};
const SModelKind<IConstCaptureCustomProperty> kConstProperty{&CreateCustomPropertySaverObject, nullptr,
                                                             &ExposeConstTail<IConstCaptureCustomProperty>};
const SModelKind<ICaptureCustomProperty> kProperty{&CreateCustomPropertyLoaderObject, nullptr,
                                                   &ExposeWritableTail<ICaptureCustomProperty>};
const SModelKind<IConstAction> kAction{&CreateConstActionObject, nullptr, &ExposeActionObjects};
const SModelKind<DataModel::IConstCollection> kConstCollection{&CreateConstCollectionObject, nullptr, &ExposeNothing};
const SModelKind<DataModel::ICollection> kCollection{&CreateCollectionObject, nullptr, &ExposeNothing};
const SModelKind<IObjectsGroup> kGroup{&CreateGroupObject, nullptr, &ExposeGroupObjects};
const SModelKind<IConstObjectsGroup> kConstGroup{&CreateConstGroupObject, nullptr, &ExposeConstGroupObjects};

// Timer proxies: refreshed by the model's proxy list, answering their refresh time as well.
template <class Object>
constexpr bool kIsTimerProxy =
    std::is_base_of_v<Core::IRefreshTime, Object>&& std::is_base_of_v<DataModel::IProxyValueUpdate, Object>;
// Multi-thread and action proxies.
template <class Object>
constexpr bool kIsProxy = !kIsTimerProxy<Object> && std::is_base_of_v<DataModel::IProxyValueUpdate, Object>;
// Value and action wrappers, collections and groups: disconnected with the model.
template <class Object>
constexpr bool kIsDisconnectable = std::is_base_of_v<Core::IDisconnect, Object>;

// Metadata items are published under their object's identifier; items of items nest no deeper.
constexpr int kMaxMetadataNesting = 4;

// Whether the filter may accept some sub-object of id ("id." and more). A rule set that can tell
// that it accepts none spares the many names of an object's sub-objects their look-ups (most
// objects a skin asks for are asked for without any).
bool MaySubObjectsBeAccepted(const ISkinModelExposure* filter, const char* id)
{
    return filter == nullptr || filter->MayContainUnder(id);
}

int CountMetadataLevels(const char* id)
{
    int levels = 0;
    for (const char* at = std::strstr(id, ".meta."); at != nullptr; at = std::strstr(at + 1, ".meta."))
        ++levels;
    return levels;
}

} // namespace

template <class F, class Object>
bool CSkinModel::Register(const SModelKind<F>& kind, const char* id, Object* object, const ISkinModelExposure* filter, int owned)
{
    if (object == nullptr || id == nullptr)
        return false;
    F& face = *object;
    const bool accepted = FilterAccepts(filter, id);
    // When no sub-object can be accepted, the information entries and the other sub-objects,
    // which publish only what the filter accepts, have nothing to do.
    const bool subObjects = MaySubObjectsBeAccepted(filter, id);
    bool published = true;
    if (accepted) {
        Runtime::IDynamicObject* dynamic = kind.build(MakeBuildContext(*this), &face, false);
        if constexpr (kIsTimerProxy<Object>) {
            if (auto* members = dynamic_cast<Runtime::CDynamicObject*>(dynamic))
                (void)members->AddMemberPointer<Core::IRefreshTime>(object, kRefreshTimeId, false);
        }
        published = m_objects.Add(id, dynamic, true);
    }
    if (published && subObjects && kind.info != nullptr)
        published = kind.info(*this, id, face, filter);
    if constexpr (kIsTimerProxy<Object>) {
        if (accepted && published)
            AddProxy(object);
    }
    const bool result = published && (!subObjects || kind.others(*this, id, face, filter));
    if (result && accepted) {
        if constexpr (kIsProxy<Object>)
            AddProxy(object);
        else if constexpr (kIsDisconnectable<Object>)
            m_disconnects.push_back(object);
    }
    // Handed over after its sub-objects, whatever the outcome: the owned objects go in the order
    // they came, so the sub-objects and the metadata items made from the object's own information
    // go before the object they depend on.
    if (owned == 1)
        AddOwnedObject(new CoreUtilities::TDestroyAdapter<Object>(object));
    return result;
}

bool CSkinModel::AddCaptureParam(const char* id, DataModel::Objects::CCaptureParam* object, const ISkinModelExposure* filter,
                                 int owned)
{
    return Register(kCaptureParam, id, object, filter, owned);
}

bool CSkinModel::AddParam(const char* id, ICaptureParam* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kParam, id, object, filter, owned);
}

bool CSkinModel::AddParamWrapper(const char* id, ICaptureParamWrapper* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kParam, id, object, filter, owned);
}

bool CSkinModel::AddParamMTProxy(const char* id, ICaptureParamMTProxy* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kParam, id, object, filter, owned);
}

bool CSkinModel::AddParamTimerProxy(const char* id, ICaptureParamTimerProxy* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kParam, id, object, filter, owned);
}

bool CSkinModel::AddConstParam(const char* id, IConstCaptureParam* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kConstParam, id, object, filter, owned);
}

bool CSkinModel::AddConstParamWrapper(const char* id, IConstCaptureParamWrapper* object, const ISkinModelExposure* filter,
                                      int owned)
{
    return Register(kConstParam, id, object, filter, owned);
}

bool CSkinModel::AddConstParamMTProxy(const char* id, IConstCaptureParamMTProxy* object, const ISkinModelExposure* filter,
                                      int owned)
{
    return Register(kConstParam, id, object, filter, owned);
}

bool CSkinModel::AddConstParamTimerProxy(const char* id, IConstCaptureParamTimerProxy* object, const ISkinModelExposure* filter,
                                         int owned)
{
    return Register(kConstParam, id, object, filter, owned);
}

bool CSkinModel::AddCurve(const char* id, ICaptureCurve* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kCurve, id, object, filter, owned);
}

bool CSkinModel::AddCurveMTProxy(const char* id, ICaptureCurveMTProxy* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kCurve, id, object, filter, owned);
}

bool CSkinModel::AddCurveTimerProxy(const char* id, ICaptureCurveTimerProxy* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kCurve, id, object, filter, owned);
}

bool CSkinModel::AddConstCurve(const char* id, IConstCaptureCurve* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kConstCurve, id, object, filter, owned);
}

bool CSkinModel::AddConstCurveWrapper(const char* id, IConstCaptureCurveWrapper* object, const ISkinModelExposure* filter,
                                      int owned)
{
    return Register(kConstCurve, id, object, filter, owned);
}

bool CSkinModel::AddConstCurveMTProxy(const char* id, IConstCaptureCurveMTProxy* object, const ISkinModelExposure* filter,
                                      int owned)
{
    return Register(kConstCurve, id, object, filter, owned);
}

bool CSkinModel::AddConstCurveTimerProxy(const char* id, IConstCaptureCurveTimerProxy* object, const ISkinModelExposure* filter,
                                         int owned)
{
    return Register(kConstCurve, id, object, filter, owned);
}

bool CSkinModel::AddString(const char* id, ICaptureString* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kString, id, object, filter, owned);
}

bool CSkinModel::AddStringWrapper(const char* id, ICaptureStringWrapper* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kString, id, object, filter, owned);
}

bool CSkinModel::AddStringMTProxy(const char* id, ICaptureStringMTProxy* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kString, id, object, filter, owned);
}

bool CSkinModel::AddStringTimerProxy(const char* id, ICaptureStringTimerProxy* object, const ISkinModelExposure* filter,
                                     int owned)
{
    return Register(kString, id, object, filter, owned);
}

bool CSkinModel::AddConstString(const char* id, IConstCaptureString* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kConstString, id, object, filter, owned);
}

bool CSkinModel::AddConstStringWrapper(const char* id, IConstCaptureStringWrapper* object, const ISkinModelExposure* filter,
                                       int owned)
{
    return Register(kConstString, id, object, filter, owned);
}

bool CSkinModel::AddConstStringMTProxy(const char* id, IConstCaptureStringMTProxy* object, const ISkinModelExposure* filter,
                                       int owned)
{
    return Register(kConstString, id, object, filter, owned);
}

bool CSkinModel::AddConstStringTimerProxy(const char* id, IConstCaptureStringTimerProxy* object, const ISkinModelExposure* filter,
                                          int owned)
{
    return Register(kConstString, id, object, filter, owned);
}

bool CSkinModel::AddSurface(const char* id, ICaptureSurface* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kSurface, id, object, filter, owned);
}

bool CSkinModel::AddSurfaceMTProxy(const char* id, ICaptureSurfaceMTProxy* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kSurface, id, object, filter, owned);
}

bool CSkinModel::AddSurfaceTimerProxy(const char* id, ICaptureSurfaceTimerProxy* object, const ISkinModelExposure* filter,
                                      int owned)
{
    return Register(kSurface, id, object, filter, owned);
}

bool CSkinModel::AddConstSurface(const char* id, IConstCaptureSurface* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kConstSurface, id, object, filter, owned);
}

bool CSkinModel::AddConstSurfaceWrapper(const char* id, IConstCaptureSurfaceWrapper* object, const ISkinModelExposure* filter,
                                        int owned)
{
    return Register(kConstSurface, id, object, filter, owned);
}

bool CSkinModel::AddConstSurfaceMTProxy(const char* id, IConstCaptureSurfaceMTProxy* object, const ISkinModelExposure* filter,
                                        int owned)
{
    return Register(kConstSurface, id, object, filter, owned);
}

bool CSkinModel::AddConstSurfaceTimerProxy(const char* id, IConstCaptureSurfaceTimerProxy* object,
                                           const ISkinModelExposure* filter, int owned)
{
    return Register(kConstSurface, id, object, filter, owned);
}

bool CSkinModel::AddCustomProperty(const char* id, ICaptureCustomProperty* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kProperty, id, object, filter, owned);
}

bool CSkinModel::AddCustomPropertyMTProxy(const char* id, ICaptureCustomPropertyMTProxy* object, const ISkinModelExposure* filter,
                                          int owned)
{
    return Register(kProperty, id, object, filter, owned);
}

bool CSkinModel::AddCustomPropertyTimerProxy(const char* id, ICaptureCustomPropertyTimerProxy* object,
                                             const ISkinModelExposure* filter, int owned)
{
    return Register(kProperty, id, object, filter, owned);
}

bool CSkinModel::AddConstCustomProperty(const char* id, IConstCaptureCustomProperty* object, const ISkinModelExposure* filter,
                                        int owned)
{
    return Register(kConstProperty, id, object, filter, owned);
}

bool CSkinModel::AddConstCustomPropertyMTProxy(const char* id, IConstCaptureCustomPropertyMTProxy* object,
                                               const ISkinModelExposure* filter, int owned)
{
    return Register(kConstProperty, id, object, filter, owned);
}

bool CSkinModel::AddConstCustomPropertyTimerProxy(const char* id, IConstCaptureCustomPropertyTimerProxy* object,
                                                  const ISkinModelExposure* filter, int owned)
{
    return Register(kConstProperty, id, object, filter, owned);
}

bool CSkinModel::AddAction(const char* id, DataModel::Objects::IConstAction* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kAction, id, object, filter, owned);
}

bool CSkinModel::AddActionProxy(const char* id, DataModel::Objects::IConstActionProxy* object, const ISkinModelExposure* filter,
                                int owned)
{
    return Register(kAction, id, object, filter, owned);
}

bool CSkinModel::AddActionWrapper(const char* id, DataModel::Objects::IConstActionWrapper* object,
                                  const ISkinModelExposure* filter, int owned)
{
    return Register(kAction, id, object, filter, owned);
}

bool CSkinModel::AddConstCollection(const char* id, DataModel::IConstCollection* object, const ISkinModelExposure* filter,
                                    int owned)
{
    return Register(kConstCollection, id, object, filter, owned);
}

bool CSkinModel::AddCollection(const char* id, DataModel::ICollection* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kCollection, id, object, filter, owned);
}

bool CSkinModel::AddObjectsGroup(const char* id, DataModel::IObjectsGroup* object, const ISkinModelExposure* filter, int owned)
{
    return Register(kGroup, id, object, filter, owned);
}

bool CSkinModel::AddConstObjectsGroup(const char* id, DataModel::IConstObjectsGroup* object, const ISkinModelExposure* filter,
                                      int owned)
{
    return Register(kConstGroup, id, object, filter, owned);
}

bool CSkinModel::ExposeMetadata(const char* id, const Runtime::INamedObjectsFactory* metadata, const ISkinModelExposure* filter)
{
    if (metadata == nullptr || id == nullptr || CountMetadataLevels(id) >= kMaxMetadataNesting)
        return true;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(metadata->NewNamesIterator());
    if (!names)
        return true;
    bool ok = true;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* item = names->GetValue();
        if (item == nullptr)
            continue;
        const std::string full = std::string(id) + ".meta." + item;
        if (FilterAccepts(filter, full))
            ok &= ExposeMetadataItem(full.c_str(), *metadata, item, filter);
    }
    return ok;
}

bool CSkinModel::ExposeMetadataItem(const char* full, const Runtime::INamedObjectsFactory& metadata, const char* item,
                                    const ISkinModelExposure* filter)
{
    void* context = m_threadInvoker;
    auto create = [&](const char* typeId) { return metadata.CreateNamedObject(item, typeId, context); };
    if (void* object = create(Runtime::TTypeInfo<ICaptureParam>::Id()))
        return AddParam(full, static_cast<ICaptureParam*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<IConstCaptureParam>::Id()))
        return AddConstParam(full, static_cast<IConstCaptureParam*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<ICaptureString>::Id()))
        return AddString(full, static_cast<ICaptureString*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<IConstCaptureString>::Id()))
        return AddConstString(full, static_cast<IConstCaptureString*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<ICaptureCurve>::Id()))
        return AddCurve(full, static_cast<ICaptureCurve*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<IConstCaptureCurve>::Id()))
        return AddConstCurve(full, static_cast<IConstCaptureCurve*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<ICaptureSurface>::Id()))
        return AddSurface(full, static_cast<ICaptureSurface*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<IConstCaptureSurface>::Id()))
        return AddConstSurface(full, static_cast<IConstCaptureSurface*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<ICaptureCustomProperty>::Id()))
        return AddCustomProperty(full, static_cast<ICaptureCustomProperty*>(object), filter, 1);
    if (void* object = create(Runtime::TTypeInfo<IConstCaptureCustomProperty>::Id()))
        return AddConstCustomProperty(full, static_cast<IConstCaptureCustomProperty*>(object), filter, 1);
    return true; // an item of another kind is not published
}

} // namespace Vesk::AppEngine
