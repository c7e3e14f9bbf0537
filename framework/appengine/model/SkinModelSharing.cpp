#include "framework/appengine/model/SkinModelSharing.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/core/TOwnership.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/datamodel/CaptureObjectProxies.h"
#include "framework/datamodel/objects/CConstActionMTProxy.h"
#include "framework/datamodel/objects/CNamedObjectsMTProxyFactory.h"

namespace Vesk::AppEngine {

namespace {

using Entries = std::vector<std::pair<std::string, Runtime::IDynamicObject*>>;

// The entries of a dictionary, taken before anything is added elsewhere: listeners of the
// destination's added events run inside each addition and must not meet a walk in progress.
Entries CollectEntries(const IAppObjectsDictionary& dictionary)
{
    Entries entries;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(dictionary.NewNamesIterator());
    if (!names)
        return entries;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        entries.emplace_back(name, dictionary.Find(name));
    }
    return entries;
}

std::string FullName(const ISkinModel& source, const std::string& id)
{
    const char* prefix = source.GetName();
    if (prefix == nullptr || *prefix == '\0')
        return id;
    return std::string(prefix) + "." + id;
}

bool Accepts(const ISkinModelExposure* filter, const std::string& name)
{
    return filter == nullptr || filter->Contains(name.c_str());
}

// What one proxy export needs besides the source object.
struct CProxyExport {
    ISkinModel& destination;
    System::IThreadInvoker* destinationInvoker;
    System::IThreadInvoker* sourceInvoker;
    const char* name;
    const ISkinModelExposure* filter;
};

// Makes the proxy of one kind over the face the source object offers and registers it, owned,
// with the destination's registration operation of that kind.
template <class IFace, class CProxy, class IRegistered,
          bool (ISkinModel::*Add)(const char*, IRegistered*, const ISkinModelExposure*, int)>
bool ExportProxy(void* face, const CProxyExport& job)
{
    auto* proxy = new CProxy(*static_cast<IFace*>(face), job.destinationInvoker, job.sourceInvoker);
    return (job.destination.*Add)(job.name, proxy, job.filter, 1);
}

struct CProxyExporter {
    const char* faceId;
    bool (*exportProxy)(void* face, const CProxyExport& job);
};

using namespace DataModel;

// The kinds in the order they are tried: the first face an object offers decides its proxy.
const CProxyExporter kProxyExporters[] = {
    {Runtime::TTypeInfo<ICaptureSurface>::Id(),
     &ExportProxy<ICaptureSurface, CCaptureSurfaceMTProxy, ICaptureSurfaceMTProxy, &ISkinModel::AddSurfaceMTProxy>},
    {Runtime::TTypeInfo<IConstCaptureSurface>::Id(),
     &ExportProxy<IConstCaptureSurface, CConstCaptureSurfaceMTProxy, IConstCaptureSurfaceMTProxy,
                  &ISkinModel::AddConstSurfaceMTProxy>},
    {Runtime::TTypeInfo<ICaptureCurve>::Id(),
     &ExportProxy<ICaptureCurve, CCaptureCurveMTProxy, ICaptureCurveMTProxy, &ISkinModel::AddCurveMTProxy>},
    {Runtime::TTypeInfo<IConstCaptureCurve>::Id(),
     &ExportProxy<IConstCaptureCurve, CConstCaptureCurveMTProxy, IConstCaptureCurveMTProxy, &ISkinModel::AddConstCurveMTProxy>},
    {Runtime::TTypeInfo<ICaptureCustomProperty>::Id(),
     &ExportProxy<ICaptureCustomProperty, CCaptureCustomPropertyMTProxy, ICaptureCustomPropertyMTProxy,
                  &ISkinModel::AddCustomPropertyMTProxy>},
    {Runtime::TTypeInfo<IConstCaptureCustomProperty>::Id(),
     &ExportProxy<IConstCaptureCustomProperty, CConstCaptureCustomPropertyMTProxy, IConstCaptureCustomPropertyMTProxy,
                  &ISkinModel::AddConstCustomPropertyMTProxy>},
    {Objects::IConstAction::InterfaceId,
     &ExportProxy<Objects::IConstAction, Objects::CConstActionMTProxy, Objects::IConstActionProxy, &ISkinModel::AddActionProxy>},
    {Runtime::TTypeInfo<ICaptureParam>::Id(),
     &ExportProxy<ICaptureParam, CCaptureParamMTProxy, ICaptureParamMTProxy, &ISkinModel::AddParamMTProxy>},
    {Runtime::TTypeInfo<IConstCaptureParam>::Id(),
     &ExportProxy<IConstCaptureParam, CConstCaptureParamMTProxy, IConstCaptureParamMTProxy, &ISkinModel::AddConstParamMTProxy>},
    {Runtime::TTypeInfo<ICaptureString>::Id(),
     &ExportProxy<ICaptureString, CCaptureStringMTProxy, ICaptureStringMTProxy, &ISkinModel::AddStringMTProxy>},
    {Runtime::TTypeInfo<IConstCaptureString>::Id(), &ExportProxy<IConstCaptureString, CConstCaptureStringMTProxy,
                                                                 IConstCaptureStringMTProxy, &ISkinModel::AddConstStringMTProxy>},
};

// True also for an object of no exported kind (nothing to do).
bool ExportObject(Runtime::IDynamicObject& object, const CProxyExport& job)
{
    for (const CProxyExporter& exporter : kProxyExporters) {
        if (void* face = object.GetMember(exporter.faceId))
            return exporter.exportProxy(face, job);
    }
    return true;
}

// The entry under the source's name through which the destination reaches the source model and
// makes proxies of any of its objects later on.
bool AddModelHandle(ISkinModel& destination, ISkinModel& source, System::IThreadInvoker& sourceInvoker)
{
    auto handle = std::make_unique<Runtime::CDynamicObject>();
    auto* factory = new Objects::CNamedObjectsMTProxyFactory(source.GetObjects(), sourceInvoker);
    handle->AddMember(new Core::TOwnership<Runtime::INamedObjectsFactory>(factory, true),
                      Runtime::TTypeInfo<Runtime::INamedObjectsFactory>::Id());
    handle->AddMember(new Core::TOwnership<ISkinModel>(&source, false), Runtime::TTypeInfo<ISkinModel>::Id());
    return destination.GetObjects().Add(source.GetName(), handle.release(), true);
}

bool ShareEntries(ISkinModel& destination, const ISkinModel& source, const Entries& entries, const ISkinModelExposure* include,
                  const ISkinModelExposure* exclude)
{
    bool result = true;
    for (const auto& [id, object] : entries) {
        const std::string name = FullName(source, id);
        if (!Accepts(include, name) || (exclude != nullptr && exclude->Contains(name.c_str())))
            continue;
        result = destination.GetObjects().Add(name.c_str(), object, false) && result;
    }
    return result;
}

} // namespace

bool ImportModelObjectsMT(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* filter)
{
    VESK_ASSERT(&destination != &source);
    System::IThreadInvoker* destinationInvoker = destination.GetThreadInvoker();
    System::IThreadInvoker* sourceInvoker = source.GetThreadInvoker();
    VESK_ASSERT(sourceInvoker != nullptr);
    if (sourceInvoker == nullptr)
        return false;

    bool result = true;
    const std::string modelName = source.GetName();
    if (!modelName.empty() && Accepts(filter, modelName))
        result = AddModelHandle(destination, source, *sourceInvoker);

    for (const auto& [id, object] : CollectEntries(source.GetExposedObjects())) {
        const std::string name = FullName(source, id);
        if (object == nullptr || !Accepts(filter, name))
            continue;
        const CProxyExport job{destination, destinationInvoker, sourceInvoker, name.c_str(), filter};
        result = ExportObject(*object, job) && result;
    }
    return result;
}

bool ImportExposedObjects(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* filter)
{
    VESK_ASSERT(&destination != &source);
    return ShareEntries(destination, source, CollectEntries(source.GetExposedObjects()), filter, nullptr);
}

bool ImportModelObjects(ISkinModel& destination, ISkinModel& source, const ISkinModelExposure* include,
                        const ISkinModelExposure* exclude)
{
    VESK_ASSERT(&destination != &source);
    return ShareEntries(destination, source, CollectEntries(source.GetObjects()), include, exclude);
}

void RemoveImportedObjects(ISkinModel& destination, ISkinModel& source)
{
    VESK_ASSERT(&destination != &source);
    for (const auto& [id, object] : CollectEntries(source.GetObjects())) {
        // Only the entry that still holds the source's object: an object the destination
        // registered itself under the same name is not the source's to remove.
        if (object != nullptr && destination.GetObjects().Find(id.c_str()) == object)
            destination.RemoveObject(id.c_str());
    }
}

} // namespace Vesk::AppEngine
