/*
 * Computes a parameter value by evaluating a curve at another parameter's value. The base class is
 * given both as inputs to listen to, while the pointers kept here serve the reads and the copying
 * of the axis record.
 */
#include "framework/datamodel/objects/CCaptureCurveValueParam.h"

#include "framework/math/IFunction.h"

namespace Vesk::DataModel::Objects {

namespace {
constexpr std::size_t kCurve = 0;
constexpr std::size_t kPosition = 1;

template <class I>
Core::IValueChangedEventProvider* ValuesOf(const I* object)
{
    // SetInput takes a non-const provider; a null object stays null through the conversion.
    return const_cast<I*>(object);
}
} // namespace

CCaptureCurveValueParam::CCaptureCurveValueParam(const IConstCaptureCurve* curve, const IConstCaptureParam* position)
    : CCaptureValueParamBase(2)
{
    SetCurve(curve);
    SetPositionParam(position);
}

CCaptureCurveValueParam::~CCaptureCurveValueParam()
{
    RemoveInputs(false);
}

void CCaptureCurveValueParam::SetCurve(const IConstCaptureCurve* curve)
{
    // Cleared while the old input is removed, so a read or CopyAxisInfo in between finds no curve
    // rather than the outgoing one.
    m_curve = nullptr;
    SetInput(kCurve, nullptr, nullptr, nullptr);
    m_curve = curve;
    if (curve != nullptr)
        SetInput(kCurve, curve, ValuesOf(curve), &curve->GetInfo());
}

void CCaptureCurveValueParam::SetPositionParam(const IConstCaptureParam* position)
{
    m_position = position;
    // No record is passed, because the axis data comes from the curve alone.
    SetInput(kPosition, position, ValuesOf(position), nullptr);
}

double CCaptureCurveValueParam::GetValue() const
{
    if (m_curve == nullptr || m_position == nullptr)
        return m_info.GetDefault();
    return m_curve->GetValue().Evaluate(m_position->GetValue());
}

void CCaptureCurveValueParam::Disconnect()
{
    SetCurve(nullptr);
    SetPositionParam(nullptr);
}

void CCaptureCurveValueParam::CopyAxisInfo()
{
    if (m_curve != nullptr)
        m_info.CopyFrom(m_curve->GetInfo().GetYInfo());
}

} // namespace Vesk::DataModel::Objects
