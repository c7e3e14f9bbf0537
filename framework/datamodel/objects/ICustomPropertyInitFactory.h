#pragma once

#include "framework/datamodel/objects/ICustomPropertyInit.h"

namespace Vesk::DataModel::Objects {

// Creates the initializer of a property on its first set (the property owns it).
class ICustomPropertyInitFactory {
public:
    virtual ICustomPropertyInit* CreateCustomPropertyInit() = 0;
    virtual ~ICustomPropertyInitFactory() = default;
};

} // namespace Vesk::DataModel::Objects
