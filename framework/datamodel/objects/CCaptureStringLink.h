#pragma once

#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TCaptureObjectLink.h"

namespace Vesk::DataModel::Objects {

// The copy link of strings: the target takes the source's value on every source change.
class CCaptureStringLink : public TCaptureObjectLink<IConstCaptureString, ICaptureString> {
public:
    using TCaptureObjectLink::TCaptureObjectLink;
    ~CCaptureStringLink() override = default;
};

} // namespace Vesk::DataModel::Objects
