/*
 * Replaces the record's default function only when the caller supplies one, passing the ownership
 * flag along.
 */
#include "framework/datamodel/objects/CCaptureSurface.h"

namespace Vesk::DataModel::Objects {

CCaptureSurface::CCaptureSurface(Math::IBinaryFunction* function, bool owned)
{
    if (function != nullptr)
        m_value.Adopt(function, owned);
}

CCaptureSurface::~CCaptureSurface() = default;

} // namespace Vesk::DataModel::Objects
