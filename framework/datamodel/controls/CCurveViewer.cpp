#include "framework/datamodel/controls/CCurveViewer.h"

#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Controls {

CCurveViewer::CCurveViewer(const IConstCaptureCurve* curve)
{
    if (curve != nullptr)
        ConnectSource(curve);
}

void CCurveViewer::SetVertical(bool vertical)
{
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    OnDisplayChanged();
}

double CCurveViewer::GetYPositionAt(bool clamp, double xPosition) const
{
    if (m_source == nullptr)
        return m_configs[1].GetDefaultPosition(true);
    const double x = m_configs[0].PositionToValue(xPosition);
    return m_configs[1].ValueToPosition(clamp, m_source->GetValue().Evaluate(x));
}

void CCurveViewer::AttachAxes(const IConstCaptureCurve& curve)
{
    m_configs[0].SetParamInfo(curve.GetInfo().GetXInfo());
    m_configs[1].SetParamInfo(curve.GetInfo().GetYInfo());
}

CSurfaceViewer::CSurfaceViewer(const IConstCaptureSurface* surface)
{
    if (surface != nullptr)
        ConnectSource(surface);
}

double CSurfaceViewer::GetZPositionAt(bool clamp, double xPosition, double yPosition) const
{
    if (m_source == nullptr)
        return 0.0;
    const double x = m_configs[0].PositionToValue(xPosition);
    const double y = m_configs[1].PositionToValue(yPosition);
    return m_configs[2].ValueToPosition(clamp, m_source->GetValue().Evaluate(x, y));
}

void CSurfaceViewer::AttachAxes(const IConstCaptureSurface& surface)
{
    m_configs[0].SetParamInfo(surface.GetInfo().GetXInfo());
    m_configs[1].SetParamInfo(surface.GetInfo().GetYInfo());
    m_configs[2].SetParamInfo(surface.GetInfo().GetZInfo());
}

} // namespace Vesk::DataModel::Controls
