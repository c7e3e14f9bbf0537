/*
 * Builds the string object on the caller's optional lock; TCaptureObject does the rest.
 */
#include "framework/datamodel/objects/CMTCaptureString.h"

namespace Vesk::DataModel::Objects {

CMTCaptureString::CMTCaptureString(Core::ILock* lock) : TCaptureObject(lock) {}

CMTCaptureString::~CMTCaptureString() = default;

} // namespace Vesk::DataModel::Objects
