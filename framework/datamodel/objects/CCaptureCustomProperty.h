#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/objects/TCaptureCustomPropertyBase.h"

namespace Vesk::DataModel::Objects {

// The single-thread custom property: starts from a clone of its record's default (an empty value
// for a blank record).
class CCaptureCustomProperty : public TCaptureCustomPropertyBase<Core::CEventProvider> {
public:
    explicit CCaptureCustomProperty(ICustomPropertyInitFactory* source = nullptr);
    ~CCaptureCustomProperty() override;
};

} // namespace Vesk::DataModel::Objects
