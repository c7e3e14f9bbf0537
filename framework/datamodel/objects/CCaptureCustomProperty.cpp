#include "framework/datamodel/objects/CCaptureCustomProperty.h"

namespace Vesk::DataModel::Objects {

CCaptureCustomProperty::CCaptureCustomProperty(ICustomPropertyInitSource* source)
    : TCaptureCustomPropertyBase(source, nullptr)
{
}

CCaptureCustomProperty::~CCaptureCustomProperty() = default;

} // namespace Vesk::DataModel::Objects
