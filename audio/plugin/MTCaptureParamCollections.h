#pragma once
// The collections of thread-safe parameters that the plug-in internals publish: the parameters
// are held by value in one array that is never copied or moved, sized once when built, and
// destroyed from the last to the first. CMTCaptureParams gives writable faces (inputs),
// CConstMTCaptureParams read-only ones (outputs).

#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TNCDynamicVector.h"
#include "framework/core/coreutilities/TDynamicCollection.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"

namespace Vesk::Audio::Plugin {

using CMTCaptureParams = CoreUtilities::TDynamicCollection<
    DataModel::Objects::CMTCaptureParam, DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>,
    Containers::IVector<DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>>,
    Core::TNCDynamicVector<DataModel::Objects::CMTCaptureParam, Core::CStepGrowthStrategy>>;

using CConstMTCaptureParams = CoreUtilities::TDynamicCollection<
    DataModel::Objects::CMTCaptureParam, DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>,
    Containers::IConstVector<DataModel::TIConstCaptureObject<double, DataModel::Objects::IConstParamInfo>>,
    Core::TNCDynamicVector<DataModel::Objects::CMTCaptureParam, Core::CStepGrowthStrategy>>;

} // namespace Vesk::Audio::Plugin
