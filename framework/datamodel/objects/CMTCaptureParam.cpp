/*
 * Keeps the value within the record's range from two sides: a set clamps before it stores, and a
 * change of the record clamps what is already stored.
 */
#include "framework/datamodel/objects/CMTCaptureParam.h"

#include <cmath>

#include "framework/datamodel/objects/CCaptureParam.h"

namespace Vesk::DataModel::Objects {

CMTCaptureParam::CMTCaptureParam(Core::ILock* lock) : TCaptureObject(lock), m_infoListener(this, &CMTCaptureParam::OnInfoChanged)
{
    m_info.GetEventProvider().AddListenerRef(m_infoListener);
}

CMTCaptureParam::~CMTCaptureParam()
{
    m_info.GetEventProvider().RemoveListenerRef(m_infoListener);
}

bool CMTCaptureParam::DoSetValue(double value)
{
    return m_value.Set(ClampToRange(value, m_info.GetMin(), m_info.GetMax()));
}

void CMTCaptureParam::OnInfoChanged()
{
    const double current = GetCurrentValue();
    const double clamped = ClampToRange(current, m_info.GetMin(), m_info.GetMax());
    // NaN compares unequal to itself, so without the second test a NaN value would be set again.
    if (clamped != current && !(std::isnan(clamped) && std::isnan(current)))
        SetValueQuietly(clamped);
}

} // namespace Vesk::DataModel::Objects
