#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectLink.h"

namespace Vesk::DataModel::Objects {

// The copy link of surfaces: the target takes the source's value on every source change.
class CCaptureSurfaceLink : public TCaptureObjectLink<IConstCaptureSurface, ICaptureSurface> {
public:
    using TCaptureObjectLink::TCaptureObjectLink;
    ~CCaptureSurfaceLink() override = default;
};

} // namespace Vesk::DataModel::Objects
