#pragma once

#include "framework/datamodel/objects/CCaptureValueParamBase.h"

namespace Vesk::DataModel::Objects {

// The surface twin of CCaptureCurveValueParam: the surface evaluated at (x position, y position);
// the record copies the surface's value (third) axis.
class CCaptureSurfaceValueParam : public CCaptureValueParamBase {
public:
    explicit CCaptureSurfaceValueParam(const IConstCaptureSurface* surface = nullptr, const IConstCaptureParam* x = nullptr,
                                       const IConstCaptureParam* y = nullptr);
    ~CCaptureSurfaceValueParam() override;

    void SetSurface(const IConstCaptureSurface* surface);
    void SetXPositionParam(const IConstCaptureParam* x);
    void SetYPositionParam(const IConstCaptureParam* y);
    double GetValue() const override;
    void Disconnect() override;

private:
    void CopyAxisInfo() override;

    const IConstCaptureSurface* m_surface = nullptr;
    const IConstCaptureParam* m_x = nullptr;
    const IConstCaptureParam* m_y = nullptr;
};

} // namespace Vesk::DataModel::Objects
