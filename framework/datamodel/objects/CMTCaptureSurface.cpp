/*
 * Hands the optional lock to TCaptureObject and adds no set-up of its own.
 */
#include "framework/datamodel/objects/CMTCaptureSurface.h"

namespace Vesk::DataModel::Objects {

CMTCaptureSurface::CMTCaptureSurface(Core::ILock* lock) : TCaptureObject(lock) {}

CMTCaptureSurface::~CMTCaptureSurface() = default;

} // namespace Vesk::DataModel::Objects
