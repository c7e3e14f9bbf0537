/*
 * Clamps sets to the lent range and reports captures in a fixed order: the capture or release
 * event first, then the indexed notice if one is set. A refused begin or end reports nothing.
 */
#include "framework/datamodel/objects/CMTLentInfoParam.h"

#include "framework/datamodel/objects/CCaptureParam.h"

namespace Vesk::DataModel::Objects {

bool CMTLentInfoParam::DoSetValue(double value)
{
    return m_value.Set(ClampToRange(value, m_info.GetMin(), m_info.GetMax()));
}

void CMTLentInfoParam::BeginCapture()
{
    if (!TryBeginCapture())
        return;
    m_captureProvider.Notify();
    if (m_notices != nullptr)
        m_notices->NotifyBegun(m_index);
}

void CMTLentInfoParam::EndCapture()
{
    if (!TryEndCapture())
        return;
    m_releaseProvider.Notify();
    if (m_notices != nullptr)
        m_notices->NotifyEnded(m_index);
}

} // namespace Vesk::DataModel::Objects
