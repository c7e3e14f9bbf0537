#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CSurfaceInfo.h"

namespace Vesk::DataModel::Objects {

// The single-thread surface object; same change rule as curves.
class CCaptureSurface : public TCaptureObject<IConstSurfaceInfo, CSurfaceInfo, Core::CEventProvider> {
public:
    // A given function is stored as it is with the given ownership; without one, a clone of the
    // record's default function.
    explicit CCaptureSurface(Math::IBinaryFunction* function = nullptr, bool owned = true);
    ~CCaptureSurface() override;
};

} // namespace Vesk::DataModel::Objects
