/*
 * Passes the base a null first argument and the caller's optional lock, and adds no state of its
 * own.
 */
#include "framework/datamodel/objects/CMTCaptureCustomProperty.h"

namespace Vesk::DataModel::Objects {

CMTCaptureCustomProperty::CMTCaptureCustomProperty(Core::ILock* lock) : TCaptureCustomPropertyBase(nullptr, lock) {}

CMTCaptureCustomProperty::~CMTCaptureCustomProperty() = default;

} // namespace Vesk::DataModel::Objects
