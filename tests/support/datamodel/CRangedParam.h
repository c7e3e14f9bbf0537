#pragma once
// A model parameter with a given range and start value, for tests of links and connections.
#include "framework/datamodel/objects/CCaptureParam.h"

namespace Vesk::TestSupport {

struct CRangedParam : DataModel::Objects::CCaptureParam {
    CRangedParam(double min, double max, double value = 0.0)
    {
        GetInfoRecord().SetMin(min);
        GetInfoRecord().SetMax(max);
        SetValue(value);
    }
};

} // namespace Vesk::TestSupport
