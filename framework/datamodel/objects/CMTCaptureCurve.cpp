/*
 * Starts each curve with a new CIdentityFunction adopted by m_value, so a function is there before
 * any set.
 */
#include "framework/datamodel/objects/CMTCaptureCurve.h"

#include "framework/math/TFunction.h"

namespace Vesk::DataModel::Objects {

CMTCaptureCurve::CMTCaptureCurve(Core::ILock* lock) : TCaptureObject(lock)
{
    m_value.Adopt(new Math::CIdentityFunction(), true);
}

CMTCaptureCurve::~CMTCaptureCurve() = default;

} // namespace Vesk::DataModel::Objects
