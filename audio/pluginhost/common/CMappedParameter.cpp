/*
 * Carries a gesture on a hosted parameter over to its control. The handlers on the notifying
 * thread only switch m_forwarding and post; their InModel counterparts touch the control. The
 * value passes through three steps: ParamPositionOf, ControlPosition and ParamValueAt.
 */
#include "audio/pluginhost/common/CMappedParameter.h"

#include <algorithm>
#include <cmath>

#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/datamodel/objects/IParamPositionMapper.h"

namespace Vesk::Audio::PluginHost {

double ParamPositionOf(const DataModel::Objects::IConstParamInfo& info, double value)
{
    if (const DataModel::Objects::IParamPositionMapper* mapper = info.GetPositionMapper())
        return mapper->ValueToPosition(value);
    // For a range of -20 to 20, the value 10 gives 30 / 40 = 0.75. An empty range gives 0 instead
    // of dividing by zero.
    const double span = info.GetMax() - info.GetMin();
    return span != 0.0 ? (value - info.GetMin()) / span : 0.0;
}

double ParamValueAt(const DataModel::Objects::IConstParamInfo& info, double position)
{
    if (const DataModel::Objects::IParamPositionMapper* mapper = info.GetPositionMapper())
        return mapper->PositionToValue(position);
    return info.GetMin() + position * (info.GetMax() - info.GetMin());
}

CMappedParameter::CMappedParameter(System::IThreadInvoker* invoker, DataModel::ICaptureParam* parameter,
                                   DataModel::ICaptureParam* control, double min, double max)
    : CParameterListener(parameter, invoker), m_control(control), m_min(min), m_max(max)
{
    if (parameter != nullptr && parameter->IsCapturing())
        OnBeginCaptureInModel();
}

CMappedParameter::~CMappedParameter()
{
    CMappedParameter::Detach();
}

void CMappedParameter::Detach()
{
    // The base stops listening first; then a capture still open on the control is closed, while
    // m_control is still set.
    CParameterListener::Detach();
    if (m_control != nullptr && m_controlCapture && m_control->IsCapturing())
        OnEndCaptureInModel();
    m_control = nullptr;
}

// With the range 0.2 to 0.6, w = 0.5 gives 0.3 / 0.4 = 0.75, and w = 0.1 gives -0.25, clamped to
// 0. A reversed range works too: 0.6 to 0.2 gives 0.25 for w = 0.5.
double CMappedParameter::ControlPosition(double w, double min, double max)
{
    // NaN bounds count as different, and a NaN result clamps to 0.
    const double p = min != max || std::isnan(min) || std::isnan(max) ? (w - min) / (max - min) : min;
    return std::isnan(p) ? 0.0 : std::clamp(p, 0.0, 1.0);
}

void CMappedParameter::OnBeginCapture()
{
    m_forwarding = true;
    PostBeginCaptureInModel();
}

void CMappedParameter::OnValueChanged()
{
    if (m_forwarding)
        PostValueChangedInModel();
}

void CMappedParameter::OnEndCapture()
{
    m_forwarding = false;
    PostEndCaptureInModel();
}

void CMappedParameter::OnBeginCaptureInModel()
{
    if (m_control == nullptr || m_controlCapture)
        return;
    m_controlCapture = true;
    m_control->BeginCapture();
}

void CMappedParameter::OnValueChangedInModel()
{
    DataModel::ICaptureParam* parameter = GetParameter();
    if (parameter == nullptr || m_control == nullptr)
        return;
    const double w = ParamPositionOf(parameter->GetInfo(), parameter->GetValue());
    m_control->SetValue(ParamValueAt(m_control->GetInfo(), ControlPosition(w, m_min, m_max)));
}

void CMappedParameter::OnEndCaptureInModel()
{
    if (m_control == nullptr || !m_controlCapture)
        return;
    // Cleared before the call, so the capture is ended only once.
    m_controlCapture = false;
    m_control->EndCapture();
}

} // namespace Vesk::Audio::PluginHost
