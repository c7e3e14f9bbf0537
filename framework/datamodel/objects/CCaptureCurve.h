#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CCurveInfo.h"

namespace Vesk::DataModel::Objects {

// The single-thread curve object. A set stores a clone of the function; setting the stored object
// itself is no change, any other object (even an identical copy) is one.
class CCaptureCurve : public TCaptureObject<IConstCurveInfo, CCurveInfo, Core::CEventProvider> {
public:
    // A given function is stored as it is with the given ownership; without one, the identity.
    explicit CCaptureCurve(Math::IFunction* function = nullptr, bool owned = true);
    ~CCaptureCurve() override;
};

} // namespace Vesk::DataModel::Objects
