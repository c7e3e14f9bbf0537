/*
 * Keeps a parameter's value inside its record's range, both on a set and on a record change.
 */
#include "framework/datamodel/objects/CCaptureParam.h"

#include <cmath>

namespace Vesk::DataModel::Objects {

double ClampToRange(double value, double min, double max)
{
    if (min > value)
        value = min;
    // Tested last, so the maximum wins: value 4 with range 5..3 becomes 5, then 3.
    if (max < value)
        value = max;
    return value;
}

CCaptureParam::CCaptureParam() : m_infoListener(this, &CCaptureParam::OnInfoChanged)
{
    m_info.SetHolderCommand(&m_infoListener);
}

CCaptureParam::~CCaptureParam()
{
    // m_infoListener is destroyed before the base's m_info, which must not keep its address.
    m_info.SetHolderCommand(nullptr);
}

bool CCaptureParam::DoSetValue(double value)
{
    if (m_clipValue)
        value = ClampToRange(value, m_info.GetMin(), m_info.GetMax());
    return m_value.Set(value);
}

void CCaptureParam::OnInfoChanged()
{
    // A narrowed range must not leave the value outside it.
    const double current = GetCurrentValue();
    const double clamped = m_clipValue ? ClampToRange(current, m_info.GetMin(), m_info.GetMax()) : current;
    // NaN differs from itself; the extra test stops it from being stored again on each record
    // change.
    if (clamped != current && !(std::isnan(clamped) && std::isnan(current)))
        SetValueQuietly(clamped);
}

} // namespace Vesk::DataModel::Objects
