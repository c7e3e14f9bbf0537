#include "framework/datamodel/objects/CCurveFromParamOverTime.h"

namespace Vesk::DataModel::Objects {

template class TObjectOverTime<CurveFromParamOverTimeTraits>;

} // namespace Vesk::DataModel::Objects
