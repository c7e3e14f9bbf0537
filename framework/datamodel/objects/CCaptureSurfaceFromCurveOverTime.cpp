/*
 * Provides the one instantiation that the header's extern template declaration relies on.
 */
#include "framework/datamodel/objects/CCaptureSurfaceFromCurveOverTime.h"

namespace Vesk::DataModel::Objects {

template class TObjectOverTime<SurfaceFromCurveOverTimeTraits>;

} // namespace Vesk::DataModel::Objects
