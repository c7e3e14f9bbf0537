#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectLink.h"

namespace Vesk::DataModel::Objects {

// The copy link of curves: the target takes the source's value on every source change.
class CCaptureCurveLink : public TCaptureObjectLink<IConstCaptureCurve, ICaptureCurve> {
public:
    using TCaptureObjectLink::TCaptureObjectLink;
    ~CCaptureCurveLink() override = default;
};

} // namespace Vesk::DataModel::Objects
