/*
 * Starts the property from its init factory alone; the second base argument stays null.
 */
#include "framework/datamodel/objects/CCaptureCustomProperty.h"

namespace Vesk::DataModel::Objects {

CCaptureCustomProperty::CCaptureCustomProperty(ICustomPropertyInitFactory* source) : TCaptureCustomPropertyBase(source, nullptr)
{
}

CCaptureCustomProperty::~CCaptureCustomProperty() = default;

} // namespace Vesk::DataModel::Objects
