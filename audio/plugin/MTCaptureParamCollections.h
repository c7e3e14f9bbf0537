#pragma once
// The collections of thread-safe parameters that the plug-in internals and the processor publish:
// the parameters are held by value in one array that is never copied or moved, sized once when
// built, and destroyed from the last to the first. TMTParams gives writable faces (inputs),
// TConstMTParams read-only ones (outputs).

#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TNCDynamicVector.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "framework/datamodel/objects/CMTLentInfoParam.h"

namespace Vesk::Audio::Plugin {

template <class P>
using TMTParams = CoreUtilities::TDynamicCollection<
    P, DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>,
    Containers::IVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>,
    Core::TNCDynamicVector<P, Core::CStepGrowthStrategy>>;

template <class P>
using TConstMTParams = CoreUtilities::TDynamicCollection<
    P, DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>,
    Containers::IConstVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>>,
    Core::TNCDynamicVector<P, Core::CStepGrowthStrategy>>;

using CMTCaptureParams = TMTParams<DataModel::Objects::CMTCaptureParam>;
using CConstMTCaptureParams = TConstMTParams<DataModel::Objects::CMTCaptureParam>;
// Parameters that read their descriptions from records kept elsewhere (a processor's).
using CMTLentInfoParams = TMTParams<DataModel::Objects::CMTLentInfoParam>;
using CConstMTLentInfoParams = TConstMTParams<DataModel::Objects::CMTLentInfoParam>;

} // namespace Vesk::Audio::Plugin
