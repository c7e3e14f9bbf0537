#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectLink.h"

namespace Vesk::DataModel::Objects {

// The copy link of custom properties: the target takes the source's value on every source change.
class CCaptureCustomPropertyLink : public TCaptureObjectLink<IConstCaptureCustomProperty, ICaptureCustomProperty> {
public:
    using TCaptureObjectLink::TCaptureObjectLink;
    ~CCaptureCustomPropertyLink() override = default;
};

} // namespace Vesk::DataModel::Objects
