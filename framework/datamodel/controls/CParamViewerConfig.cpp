#include "framework/datamodel/controls/CParamViewerConfig.h"

#include <algorithm>
#include <cmath>

#include "framework/datamodel/objects/IParamPositionMapper.h"
#include "framework/datamodel/objects/ResponseFunctions.h"
#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Controls {

namespace {

constexpr int kLinearResponse = 6;

bool IsTwoState(std::uint32_t type)
{
    return type == Objects::kParamBoolean || type == Objects::kParamTrigger;
}

} // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo* info)
    : m_infoListener(this, &CParamViewerConfig::RecomputeFromParamInfo)
{
    Objects::GetResponseFunctions(kLinearResponse, m_positionToValue, m_valueToPosition);
    if (info != nullptr)
        SetParamInfo(*info);
}

CParamViewerConfig::~CParamViewerConfig()
{
    Detach();
}

void CParamViewerConfig::Detach()
{
    if (m_info != nullptr)
        m_info->GetEventProvider().RemoveListenerRef(m_infoListener);
    m_info = nullptr;
}

void CParamViewerConfig::SetReverse(bool reverse)
{
    if (reverse == m_reverse)
        return;
    m_reverse = reverse;
    m_reverseChanged.Notify();
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetResponseCurve(int kind)
{
    Objects::GetResponseFunctions(kind, m_positionToValue, m_valueToPosition);
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetResponseFunctions(const Math::IFunction* positionToValue, const Math::IFunction* valueToPosition)
{
    m_positionToValue = positionToValue;
    m_valueToPosition = valueToPosition;
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetLogScale(bool logScale)
{
    if (logScale == m_logScale)
        return;
    m_logScale = logScale;
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetUseParameterCurve(bool use)
{
    if (use == m_useParameterCurve)
        return;
    m_useParameterCurve = use;
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetZoom(double zoom)
{
    // Compared before clamping: asking for less than 1 at zoom 1 still fires.
    if (zoom == m_zoom)
        return;
    m_zoom = std::max(zoom, 1.0);
    m_zoomShift = (m_zoom - 1.0) * m_offset;
    m_zoomChanged.Notify();
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetOffset(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    m_zoomShift = (m_zoom - 1.0) * m_offset;
    m_offsetChanged.Notify();
    m_mappingChanged.Notify();
}

void CParamViewerConfig::EnablePositionsZoom(bool enable)
{
    if (enable == m_positionsZoomEnabled)
        return;
    m_positionsZoomEnabled = enable;
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetPositionsZoomBaseFactor(int factor)
{
    if (static_cast<double>(factor) == m_positionsZoomBaseFactor)
        return;
    m_positionsZoomBaseFactor = factor;
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetMaxPositionsZoom(int maximum)
{
    if (static_cast<double>(maximum) == m_maxPositionsZoom)
        return;
    m_maxPositionsZoom = maximum;
    m_mappingChanged.Notify();
}

void CParamViewerConfig::SetPositionsCount(int count)
{
    const int before = m_positionsCount;
    ApplyPositionsCount(count);
    if (m_positionsCount != before)
        m_mappingChanged.Notify();
}

int CParamViewerConfig::NaturalPositionsCount() const
{
    if (m_info == nullptr)
        return -1;
    const std::uint32_t type = m_info->GetValueType();
    if (type == Objects::kParamInteger)
        return static_cast<int>(std::trunc(m_info->GetMax() - m_info->GetMin() + 1.0));
    if (IsTwoState(type))
        return 2;
    return -1;
}

void CParamViewerConfig::ApplyPositionsCount(int count)
{
    if (m_info != nullptr && m_info->GetValueType() != Objects::kParamContinuous) {
        const int natural = NaturalPositionsCount();
        if (count < 0 || natural < count)
            count = natural;
    }
    if (count != m_positionsCount)
        m_positionsCount = count < 0 ? -1 : (count == 0 ? 1 : count);
}

void CParamViewerConfig::ResetPositionsCount()
{
    SetPositionsCount(NaturalPositionsCount());
}

double CParamViewerConfig::PositionsZoomMultiplier() const
{
    if (!m_positionsZoomEnabled || m_zoom < 1.0)
        return 1.0;
    double z = 0.0;
    if (m_positionsZoomBaseFactor > 1.0)
        z = std::pow(m_positionsZoomBaseFactor, std::floor(std::log(m_zoom) / std::log(m_positionsZoomBaseFactor)));
    else
        z = std::floor(m_zoom);
    if (m_maxPositionsZoom != -1.0)
        z = std::min(m_maxPositionsZoom, z);
    return std::max(1.0, z);
}

int CParamViewerConfig::GetActualPositionsCount() const
{
    if (m_positionsCount <= 0)
        return m_positionsCount;
    return (m_positionsCount - 1) * static_cast<int>(std::trunc(PositionsZoomMultiplier())) + 1;
}

double CParamViewerConfig::GetVisiblePositionsCount() const
{
    if (m_positionsCount <= 0)
        return m_positionsCount;
    return (m_positionsCount - 1) * PositionsZoomMultiplier() / m_zoom + 1.0;
}

double CParamViewerConfig::GetDefaultPosition(bool clamp) const
{
    return m_info != nullptr ? ValueToPosition(clamp, m_info->GetDefault()) : 0.0;
}

double CParamViewerConfig::GetRangeStartPosition(bool clamp) const
{
    if (m_info == nullptr)
        return 0.0;
    return ValueToPosition(clamp, m_reverse ? m_info->GetMax() : m_info->GetMin());
}

double CParamViewerConfig::GetRangeEndPosition(bool clamp) const
{
    if (m_info == nullptr)
        return 0.0;
    return ValueToPosition(clamp, m_reverse ? m_info->GetMin() : m_info->GetMax());
}

double CParamViewerConfig::ValueToPosition(bool clamp, double value) const
{
    double p = 0.0;
    if (m_logScale) {
        // A log scale over a range that reaches 0 (or crosses it) has no position: 0.
        const double ratio = m_min != 0.0 ? value / m_min : 0.0;
        p = ratio > 0.0 ? std::log(ratio) * m_inverseLog : 0.0;
    } else if (m_info != nullptr && m_useParameterCurve && m_info->GetPositionMapper() != nullptr) {
        p = m_info->GetPositionMapper()->ValueToPosition(value);
    } else {
        p = (value - m_min) * m_inverseSpan;
    }
    if (m_valueToPosition != nullptr)
        p = m_valueToPosition->Evaluate(p);
    if (m_reverse)
        p = 1.0 - p;
    if (m_positionsCount != -1) {
        const int k = GetActualPositionsCount();
        p = std::trunc(p * (k - 1) + 0.5);
        if (k >= 2)
            p /= (k - 1);
    }
    p = p * m_zoom - m_zoomShift;
    if (clamp)
        p = std::clamp(p, 0.0, 1.0);
    return p;
}

double CParamViewerConfig::PositionToValue(double position) const
{
    if (m_info == nullptr)
        return 0.0;
    double a = (position + m_zoomShift) / m_zoom;
    const int k = GetActualPositionsCount();
    if (k >= 2)
        a = std::trunc(a * (k - 1) + 0.5) / (k - 1);
    else if (k == 1)
        a = 0.0;
    if (m_reverse)
        a = 1.0 - a;
    const double x = m_positionToValue != nullptr ? m_positionToValue->Evaluate(a) : a;
    double v = 0.0;
    if (m_logScale)
        v = std::pow(m_ratio, x) * m_min;
    else if (m_useParameterCurve && m_info->GetPositionMapper() != nullptr)
        v = m_info->GetPositionMapper()->PositionToValue(x);
    else
        v = m_min + x * (m_max - m_min);

    const std::uint32_t type = m_info->GetValueType();
    if (type == Objects::kParamContinuous)
        return v;
    if (IsTwoState(type)) {
        const double min = m_info->GetMin();
        const double max = m_info->GetMax();
        return v - min > (max - min) / 2.0 ? max : min;
    }
    return v > 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5);
}

void CParamViewerConfig::Disconnect()
{
    Detach();
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& info)
{
    Detach();
    m_info = &info;
    m_info->GetEventProvider().AddListenerRef(m_infoListener);
    RecomputeFromParamInfo();
    m_paramInfoChanged.Notify();
}

void CParamViewerConfig::ConnectParamInfo(const Objects::IConstParamInfo* info)
{
    if (info != nullptr)
        SetParamInfo(*info);
    else
        Detach();
}

void CParamViewerConfig::RecomputeFromParamInfo()
{
    if (m_info != nullptr) {
        const std::uint32_t type = m_info->GetValueType();
        if (type == Objects::kParamInteger)
            ApplyPositionsCount(NaturalPositionsCount());
        else if (IsTwoState(type))
            ApplyPositionsCount(2);
        else
            ApplyPositionsCount(m_positionsCount);
        m_min = m_info->GetMin();
        m_max = m_info->GetMax();
    }
    m_inverseSpan = 0.0;
    m_inverseLog = 0.0;
    if (m_max - m_min != 0.0)
        m_inverseSpan = 1.0 / (m_max - m_min);
    if (m_min != 0.0) {
        m_ratio = m_max / m_min;
        if (m_ratio != 1.0)
            m_inverseLog = 1.0 / std::log(m_ratio);
    }
    m_mappingChanged.Notify();
}

} // namespace Vesk::DataModel::Controls
