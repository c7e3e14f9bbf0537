#include "framework/datamodel/controls/CParamControl.h"

#include <algorithm>

#include "framework/datamodel/controls/ControlCapture.h"

namespace Vesk::DataModel::Controls {

CParamControl::CParamControl(ICaptureParam* parameter)
{
    if (parameter != nullptr)
        Connect(parameter);
}

CParamControl::~CParamControl()
{
    m_defaultValue.reset();
    m_parameter = nullptr;
}

void CParamControl::Connect(ICaptureParam* parameter)
{
    // The cached "default_value" item belongs to the previous parameter's record.
    m_defaultValue.reset();
    m_parameter = parameter;
    ConnectObject(parameter);
}

void CParamControl::Disconnect()
{
    m_parameter = nullptr;
    m_defaultValue.reset();
    CBaseParamViewer::Disconnect();
}

void CParamControl::BeginCapture()
{
    BeginControlCapture(m_captured, m_captureEvent, m_parameter);
}

void CParamControl::EndCapture()
{
    EndControlCapture(m_captured, m_releaseEvent, m_parameter);
}

void CParamControl::SetPosition(double position)
{
    if (!IsEnabled() || m_parameter == nullptr)
        return;
    m_parameter->SetValue(PositionToValue(std::clamp(position, 0.0, 1.0)));
}

void CParamControl::ResetToDefault()
{
    if (!IsEnabled() || m_parameter == nullptr)
        return;
    const Objects::IConstParamInfo& info = m_parameter->GetInfo();
    double value = info.GetDefault();
    if (!m_defaultValue && info.GetFactory() != nullptr) {
        m_defaultValue.reset(static_cast<IConstCaptureParam*>(
            info.GetFactory()->CreateNamedObject("default_value", Runtime::TTypeInfo<IConstCaptureParam>::Id(), nullptr)));
    }
    if (m_defaultValue)
        value = m_defaultValue->GetValue();
    m_parameter->SetValue(value);
}

void CParamControl::SetFineMode(bool fine)
{
    if (fine == m_fineMode)
        return;
    m_fineMode = fine;
    const int count = GetPositionsCount();
    if (m_fineRatio == 0 || count == -1)
        return;
    if (fine) {
        const int wanted = (count - 1) * m_fineRatio + 1;
        SetPositionsCount(wanted);
        if (GetPositionsCount() != wanted) {
            // A discrete parameter capped it: back to where it was, fine mode off.
            SetPositionsCount(count);
            m_fineMode = false;
        }
    } else {
        ApplyPositionsCount((count - 1) / m_fineRatio + 1);
    }
}

void CParamControl::SetFineRatio(int ratio)
{
    const int r = ratio >= 2 ? ratio : 1;
    if (r == m_fineRatio)
        return;
    if (m_fineMode) {
        SetFineMode(false);
        m_fineRatio = r;
        SetFineMode(true);
    } else {
        m_fineRatio = r;
    }
}

} // namespace Vesk::DataModel::Controls
