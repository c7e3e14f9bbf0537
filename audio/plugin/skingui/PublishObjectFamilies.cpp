// The "dsp." strings, curves, surfaces and custom properties of the core, each behind a timer
// proxy with its pause companion.
#include <memory>
#include <string>

#include "audio/plugin/IPluginGUIConnections.h"
#include "audio/plugin/skingui/PublishContext.h"
#include "audio/plugin/skingui/TFactoryCaptureObject.h"
#include "framework/appengine/model/SkinModelObjectFaces.h"
#include "framework/datamodel/TCaptureObjectTimerProxy.h"
#include "framework/datamodel/TConstCaptureObjectTimerProxy.h"
#include "framework/datamodel/objects/MetadataReaders.h"

namespace Vesk::Audio::Plugin::PublishDetail {

namespace {

using AppEngine::ISkinModel;
using AppEngine::ISkinModelExposure;

// Publishes curves, strings, surfaces and custom properties through one pair of templates, with
// PublishObjectFamilies choosing the types, id prefix and model method of each family. For a
// wanted index, the factory is wrapped in a capture object, a timer proxy is built over that, and
// the proxy goes to the model. Change commands and a paused companion are attached only after the
// model accepts the proxy. The capture object is handed to the context last, since the proxies
// read through it.
template <class T, class Info>
using TWritableAdd = bool (ISkinModel::*)(
    const char*,
    DataModel::TICaptureObjectTimerProxy<DataModel::TIConstCaptureObject<T, Info>, DataModel::TICaptureObject<T, Info>>*,
    const ISkinModelExposure*, int);
// The read-only counterpart, taking a const proxy. Outputs use it throughout, and inputs use it
// for the read-only view of a custom property. As a member pointer it lets one template call model
// methods that have different names for each family.
template <class T, class Info>
using TConstAdd = bool (ISkinModel::*)(const char*,
                                       DataModel::TIConstCaptureObjectTimerProxy<DataModel::TIConstCaptureObject<T, Info>>*,
                                       const ISkinModelExposure*, int);

// Either command may be null and is then skipped; with both null, as for outputs and
// non-persistent inputs, the event gets no listener.
void Listen(Core::IEventProvider& event, Core::ICommand* first, Core::ICommand* second)
{
    for (Core::ICommand* command : {first, second}) {
        if (command != nullptr)
            event.AddListenerRef(*command);
    }
}

// The source is kept by reference in the proxy, so the caller must keep it alive even after this
// returns. Answers false when the model refuses the proxy.
template <class T, class Info>
bool AddConstProxy(const CPublishContext& context, const char* id, const DataModel::TIConstCaptureObject<T, Info>& source,
                   TConstAdd<T, Info> add, Core::ICommand* first, Core::ICommand* second)
{
    using CProxy = DataModel::TConstCaptureObjectTimerProxy<T, Info>;
    auto proxy = std::make_unique<CProxy>(source, *context.Model().GetTimerProvider());
    // Taken before release() empties the unique_ptr, because the listeners and the companion need
    // the proxy after the model has it.
    CProxy* raw = proxy.get();
    // On a refusal nothing more may touch raw, so the function leaves before listening or adding
    // the companion.
    if (!(context.Model().*add)(id, proxy.release(), context.Filter(), 1))
        return false;
    Listen(raw->GetValueChangedEventProvider(), first, second);
    context.AddPausedCompanion<CProxy>(id, *raw, nullptr);
    return true;
}

// Input objects: writable; a custom property whose metadata says read-only is shown read-only
// under its id and writable under the id followed by ".rw".
template <class T, class Info, class Factories>
void PublishInputs(Factories* factories, const char* prefix, const CPublishContext& context, const CDSPObjectCommands& commands,
                   TWritableAdd<T, Info> add, TConstAdd<T, Info> addConst, bool readOnlyRule)
{
    // The proxies below dereference the timer provider without a further test and rely on this
    // one.
    if (factories == nullptr || context.Model().GetTimerProvider() == nullptr)
        return;
    for (int i = 0; i < factories->GetCount(); ++i) {
        auto& factory = factories->GetFactory(i);
        CObjectId ids(prefix, i);
        // A second id object, so that building the ".rw" form leaves the text behind id alone;
        // both are needed at the same time.
        CObjectId writableIds(ids.Stem());
        const char* id = ids.Stem();
        const bool persistent = DataModel::Objects::IsPersistent(factory.GetObjectInfo());
        // With readOnlyRule false the metadata is not asked, and the object is published as
        // writable under its plain id.
        const bool readOnly = readOnlyRule && DataModel::Objects::IsReadOnly(factory.GetObjectInfo());
        // For a stem X, a read-only property is offered writable as "X.rw" and read-only as X; any
        // other input is offered only as X, writable. The skin may want either of the two views,
        // both or neither.
        const char* writableId = readOnly ? writableIds.With(".rw") : writableIds.Stem();
        const bool wantsWritable = context.Wants(writableId);
        const bool wantsConst = readOnly && context.Wants(id);
        if (!wantsWritable && !wantsConst)
            continue;
        // Changes to an object that is not persistent run neither command.
        Core::ICommand* first = persistent ? commands.onPersistentChange : nullptr;
        Core::ICommand* second = persistent ? commands.onPersistentNonTriggerChange : nullptr;
        // One source serves both views, so they read and keep the same copy of the factory's
        // value.
        auto source = std::make_unique<TFactoryCaptureObject<T, Info>>(factory);
        if (wantsWritable) {
            using CProxy = DataModel::TCaptureObjectTimerProxy<T, Info>;
            auto proxy = std::make_unique<CProxy>(*source, *context.Model().GetTimerProvider());
            CProxy* raw = proxy.get();
            // If the model refuses the writable proxy, first and second keep their values and the
            // read-only proxy below takes over running the commands.
            if ((context.Model().*add)(writableId, proxy.release(), context.Filter(), 1)) {
                Listen(raw->GetValueChangedEventProvider(), first, second);
                // The companion is a const proxy even here, and it reads from the writable proxy
                // instead of from the source.
                context.AddPausedCompanion<DataModel::TConstCaptureObjectTimerProxy<T, Info>>(writableId, *raw, nullptr);
                // The commands run once a change, from the writable proxy.
                first = second = nullptr;
            }
        }
        if (wantsConst)
            (void)AddConstProxy<T, Info>(context, id, *source, addConst, first, second);
        // Watched once per object, however many of its views were published.
        context.WatchMetadata(factory.GetObjectInfo(), commands);
        // Owned after the proxies, so that it outlives them.
        (void)context.Own(std::move(source));
    }
}

// Outputs have no writable view, run no change commands and have no metadata watch, so a const
// source over the factory is enough.
template <class T, class Info, class Factories>
void PublishOutputs(Factories* factories, const char* prefix, const CPublishContext& context, TConstAdd<T, Info> add)
{
    if (factories == nullptr || context.Model().GetTimerProvider() == nullptr)
        return;
    for (int i = 0; i < factories->GetCount(); ++i) {
        CObjectId ids(prefix, i);
        const char* id = ids.Stem();
        if (!context.Wants(id))
            continue;
        auto source = std::make_unique<TConstFactoryCaptureObject<T, Info>>(factories->GetFactory(i));
        (void)AddConstProxy<T, Info>(context, id, *source, add, nullptr, nullptr);
        (void)context.Own(std::move(source));
    }
}

} // namespace

// T and Info are spelled out in these calls and the factory list type is deduced. A null list, or
// a model without a timer provider, makes the call publish nothing.
void PublishObjectFamilies(const IPluginGUIConnections& connections, const CPublishContext& context,
                           const CDSPObjectCommands& commands)
{
    using namespace DataModel::Objects;
    using Curve = const Math::IFunction&;
    using Surface = const Math::IBinaryFunction&;
    using Property = const IDynamicPropertyValue&;
    PublishInputs<Curve, IConstCurveInfo>(connections.GetInputCurves(), "dsp.input_curve", context, commands,
                                          &ISkinModel::AddCurveTimerProxy, &ISkinModel::AddConstCurveTimerProxy, false);
    PublishOutputs<Curve, IConstCurveInfo>(connections.GetOutputCurves(), "dsp.output_curve", context,
                                           &ISkinModel::AddConstCurveTimerProxy);
    // With const char* as T the source keeps its own copy of the text, and a pointer read from it
    // lasts until the next read.
    PublishInputs<const char*, IConstStringInfo>(connections.GetInputStrings(), "dsp.input_string", context, commands,
                                                 &ISkinModel::AddStringTimerProxy, &ISkinModel::AddConstStringTimerProxy, false);
    PublishOutputs<const char*, IConstStringInfo>(connections.GetOutputStrings(), "dsp.output_string", context,
                                                  &ISkinModel::AddConstStringTimerProxy);
    PublishInputs<Surface, IConstSurfaceInfo>(connections.GetInputSurfaces(), "dsp.input_surface", context, commands,
                                              &ISkinModel::AddSurfaceTimerProxy, &ISkinModel::AddConstSurfaceTimerProxy, false);
    PublishOutputs<Surface, IConstSurfaceInfo>(connections.GetOutputSurfaces(), "dsp.output_surface", context,
                                               &ISkinModel::AddConstSurfaceTimerProxy);
    // The only family that passes true, so only custom properties can appear under a second id
    // ending in ".rw".
    PublishInputs<Property, IConstCustomPropertyInfo>(connections.GetInputCustomProperties(), "dsp.input_property", context,
                                                      commands, &ISkinModel::AddCustomPropertyTimerProxy,
                                                      &ISkinModel::AddConstCustomPropertyTimerProxy, true);
    PublishOutputs<Property, IConstCustomPropertyInfo>(connections.GetOutputCustomProperties(), "dsp.output_property", context,
                                                       &ISkinModel::AddConstCustomPropertyTimerProxy);
}

} // namespace Vesk::Audio::Plugin::PublishDetail
