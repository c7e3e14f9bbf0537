/*
 * Fills the curve object through Adopt rather than a set, so the given function itself is stored,
 * not a clone.
 */
#include "framework/datamodel/objects/CCaptureCurve.h"

#include "framework/math/TFunction.h"

namespace Vesk::DataModel::Objects {

CCaptureCurve::CCaptureCurve(Math::IFunction* function, bool owned)
{
    if (function != nullptr)
        m_value.Adopt(function, owned);
    else
        m_value.Adopt(new Math::CIdentityFunction(), true);
}

CCaptureCurve::~CCaptureCurve() = default;

} // namespace Vesk::DataModel::Objects
