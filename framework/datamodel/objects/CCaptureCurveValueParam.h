#pragma once

#include "framework/datamodel/objects/CCaptureValueParamBase.h"

namespace Vesk::DataModel::Objects {

// A read-only parameter whose value is the curve evaluated at the position parameter's value,
// computed on every read (neither clamped nor snapped); the record copies the curve's value axis.
// Without a curve or a position it reads the record's default.
class CCaptureCurveValueParam : public CCaptureValueParamBase {
public:
    explicit CCaptureCurveValueParam(const IConstCaptureCurve* curve = nullptr, const IConstCaptureParam* position = nullptr);
    ~CCaptureCurveValueParam() override;

    void SetCurve(const IConstCaptureCurve* curve);
    void SetPositionParam(const IConstCaptureParam* position);
    double GetValue() const override;
    void Disconnect() override;

private:
    void CopyAxisInfo() override;

    const IConstCaptureCurve* m_curve = nullptr;
    const IConstCaptureParam* m_position = nullptr;
};

} // namespace Vesk::DataModel::Objects
