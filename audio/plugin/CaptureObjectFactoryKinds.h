#pragma once
// The four kinds of capture-object factories and their collections, as the plug-in internals use
// them: texts, curves, surfaces and custom properties, for the inputs and the outputs of a DSP.

#include "audio/plugin/CaptureObjectFactoryCollections.h"
#include "framework/datamodel/objects/CCurveInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"
#include "framework/datamodel/objects/CLentObjectInfos.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"

namespace Vesk::Audio::Plugin {

// The inputs read the DSP's records (lent descriptions); the outputs hold a copy of theirs.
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
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstStringInfo, DataModel::Objects::CStringInfo>;
using CCurveOutputFactories = TConstMTCaptureObjectFactories<DataModel::Objects::IConstCurveInfo, DataModel::Objects::CCurveInfo>;
using CSurfaceOutputFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstSurfaceInfo, DataModel::Objects::CSurfaceInfo>;
using CCustomPropertyOutputFactories =
    TConstMTCaptureObjectFactories<DataModel::Objects::IConstCustomPropertyInfo, DataModel::Objects::CCustomPropertyInfo>;

} // namespace Vesk::Audio::Plugin
