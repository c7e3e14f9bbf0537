#include "framework/appengine/model/CSkinModel.h"

// STUB: the registration operations, until the dynamic-object builders land; each publishes
// nothing and fails.

namespace Vesk::AppEngine {

bool CSkinModel::AddCaptureParam(const char* /*id*/, DataModel::Objects::CCaptureParam* /*object*/,
                                 const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddParam(const char* /*id*/, ICaptureParam* /*object*/, const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddParamWrapper(const char* /*id*/, ICaptureParamWrapper* /*object*/, const ISkinModelExposure* /*filter*/,
                                 int /*owned*/)
{
    return false;
}

bool CSkinModel::AddParamMTProxy(const char* /*id*/, ICaptureParamMTProxy* /*object*/, const ISkinModelExposure* /*filter*/,
                                 int /*owned*/)
{
    return false;
}

bool CSkinModel::AddParamTimerProxy(const char* /*id*/, ICaptureParamTimerProxy* /*object*/, const ISkinModelExposure* /*filter*/,
                                    int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstParam(const char* /*id*/, IConstCaptureParam* /*object*/, const ISkinModelExposure* /*filter*/,
                               int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstParamWrapper(const char* /*id*/, IConstCaptureParamWrapper* /*object*/,
                                      const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstParamMTProxy(const char* /*id*/, IConstCaptureParamMTProxy* /*object*/,
                                      const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstParamTimerProxy(const char* /*id*/, IConstCaptureParamTimerProxy* /*object*/,
                                         const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCurve(const char* /*id*/, ICaptureCurve* /*object*/, const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCurveMTProxy(const char* /*id*/, ICaptureCurveMTProxy* /*object*/, const ISkinModelExposure* /*filter*/,
                                 int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCurveTimerProxy(const char* /*id*/, ICaptureCurveTimerProxy* /*object*/, const ISkinModelExposure* /*filter*/,
                                    int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCurve(const char* /*id*/, IConstCaptureCurve* /*object*/, const ISkinModelExposure* /*filter*/,
                               int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCurveWrapper(const char* /*id*/, IConstCaptureCurveWrapper* /*object*/,
                                      const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCurveMTProxy(const char* /*id*/, IConstCaptureCurveMTProxy* /*object*/,
                                      const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCurveTimerProxy(const char* /*id*/, IConstCaptureCurveTimerProxy* /*object*/,
                                         const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddString(const char* /*id*/, ICaptureString* /*object*/, const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddStringWrapper(const char* /*id*/, ICaptureStringWrapper* /*object*/, const ISkinModelExposure* /*filter*/,
                                  int /*owned*/)
{
    return false;
}

bool CSkinModel::AddStringMTProxy(const char* /*id*/, ICaptureStringMTProxy* /*object*/, const ISkinModelExposure* /*filter*/,
                                  int /*owned*/)
{
    return false;
}

bool CSkinModel::AddStringTimerProxy(const char* /*id*/, ICaptureStringTimerProxy* /*object*/,
                                     const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstString(const char* /*id*/, IConstCaptureString* /*object*/, const ISkinModelExposure* /*filter*/,
                                int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstStringWrapper(const char* /*id*/, IConstCaptureStringWrapper* /*object*/,
                                       const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstStringMTProxy(const char* /*id*/, IConstCaptureStringMTProxy* /*object*/,
                                       const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstStringTimerProxy(const char* /*id*/, IConstCaptureStringTimerProxy* /*object*/,
                                          const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddSurface(const char* /*id*/, ICaptureSurface* /*object*/, const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddSurfaceMTProxy(const char* /*id*/, ICaptureSurfaceMTProxy* /*object*/, const ISkinModelExposure* /*filter*/,
                                   int /*owned*/)
{
    return false;
}

bool CSkinModel::AddSurfaceTimerProxy(const char* /*id*/, ICaptureSurfaceTimerProxy* /*object*/,
                                      const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstSurface(const char* /*id*/, IConstCaptureSurface* /*object*/, const ISkinModelExposure* /*filter*/,
                                 int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstSurfaceWrapper(const char* /*id*/, IConstCaptureSurfaceWrapper* /*object*/,
                                        const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstSurfaceMTProxy(const char* /*id*/, IConstCaptureSurfaceMTProxy* /*object*/,
                                        const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstSurfaceTimerProxy(const char* /*id*/, IConstCaptureSurfaceTimerProxy* /*object*/,
                                           const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCustomProperty(const char* /*id*/, ICaptureCustomProperty* /*object*/, const ISkinModelExposure* /*filter*/,
                                   int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCustomPropertyMTProxy(const char* /*id*/, ICaptureCustomPropertyMTProxy* /*object*/,
                                          const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCustomPropertyTimerProxy(const char* /*id*/, ICaptureCustomPropertyTimerProxy* /*object*/,
                                             const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCustomProperty(const char* /*id*/, IConstCaptureCustomProperty* /*object*/,
                                        const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCustomPropertyMTProxy(const char* /*id*/, IConstCaptureCustomPropertyMTProxy* /*object*/,
                                               const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCustomPropertyTimerProxy(const char* /*id*/, IConstCaptureCustomPropertyTimerProxy* /*object*/,
                                                  const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddAction(const char* /*id*/, DataModel::Objects::IConstAction* /*object*/, const ISkinModelExposure* /*filter*/,
                           int /*owned*/)
{
    return false;
}

bool CSkinModel::AddActionProxy(const char* /*id*/, DataModel::Objects::IConstActionProxy* /*object*/,
                                const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddActionWrapper(const char* /*id*/, DataModel::Objects::IConstActionWrapper* /*object*/,
                                  const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstCollection(const char* /*id*/, DataModel::IConstCollection* /*object*/,
                                    const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::AddCollection(const char* /*id*/, DataModel::ICollection* /*object*/, const ISkinModelExposure* /*filter*/,
                               int /*owned*/)
{
    return false;
}

bool CSkinModel::AddObjectsGroup(const char* /*id*/, DataModel::IObjectsGroup* /*group*/, const ISkinModelExposure* /*filter*/,
                                 int /*owned*/)
{
    return false;
}

bool CSkinModel::AddConstObjectsGroup(const char* /*id*/, DataModel::IConstObjectsGroup* /*group*/,
                                      const ISkinModelExposure* /*filter*/, int /*owned*/)
{
    return false;
}

bool CSkinModel::ExposeMetadata(const char* /*id*/, const Runtime::INamedObjectsFactory* /*metadata*/,
                                const ISkinModelExposure* /*filter*/)
{
    return false;
}

bool CSkinModel::AddPersistentObject(const char* /*id*/, Runtime::IDynamicObject* /*object*/, bool /*stateFlag*/)
{
    return false;
}

bool CSkinModel::AddExposedObject(const char* /*id*/, Runtime::IDynamicObject* /*object*/)
{
    return false;
}

} // namespace Vesk::AppEngine
