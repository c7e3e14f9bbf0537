#pragma once
// The four kinds of capture-object factories and their collections, as the plug-in internals use
// them: texts, curves, surfaces and custom properties, for the inputs and the outputs of a DSP.

#include "audio/plugin/CaptureObjectFactoryCollections.h"
#include "framework/datamodel/objects/CLentObjectInfos.h"

namespace Vesk::Audio::Plugin {

// Every factory reads its DSP record (a lent description).
using CStringInputFactories =
    TMTRefCountCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo, DataModel::Objects::CLentStringInfo>;
using CCurveInputFactories = TMTRefCountCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo,
                                                               DataModel::Objects::CLentCurveInfo>;
using CSurfaceInputFactories =
    TMTRefCountCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo,
                                      DataModel::Objects::CLentSurfaceInfo>;
using CCustomPropertyInputFactories =
    TMTRefCountCaptureObjectFactories<const DataModel::Objects::IDynamicPropertyValue&,
                                      DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CLentCustomPropertyInfo>;

using CStringOutputFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstStringInfo, DataModel::Objects::CLentStringInfo>;
using CCurveOutputFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstCurveInfo, DataModel::Objects::CLentCurveInfo>;
using CSurfaceOutputFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CLentSurfaceInfo>;
using CCustomPropertyOutputFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CLentCustomPropertyInfo>;

} // namespace Vesk::Audio::Plugin
