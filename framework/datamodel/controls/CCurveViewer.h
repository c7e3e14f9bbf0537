#pragma once

#include "framework/datamodel/controls/IFunctionViewers.h"
#include "framework/datamodel/controls/TFunctionViewer.h"

namespace Vesk::DataModel::Controls {

class CCurveViewer : public TFunctionViewer<ICurveViewer, IConstCaptureCurve, 2> {
public:
    explicit CCurveViewer(const IConstCaptureCurve* curve = nullptr);

    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return m_vertical; }
    CParamViewerConfig& GetXViewerConfig() override { return m_configs[0]; }
    const CParamViewerConfig& GetXViewerConfig() const override { return m_configs[0]; }
    CParamViewerConfig& GetYViewerConfig() override { return m_configs[1]; }
    const CParamViewerConfig& GetYViewerConfig() const override { return m_configs[1]; }
    const IConstCaptureCurve* GetCurveObject() const override { return m_source; }
    // Without a curve: the Y configuration's default position, clamped.
    double GetYPositionAt(bool clamp, double xPosition) const override;

private:
    void AttachAxes(const IConstCaptureCurve& curve) override;
    bool AnnounceConnection() const override { return true; }

    bool m_vertical = false;
};

class CSurfaceViewer : public TFunctionViewer<ISurfaceViewer, IConstCaptureSurface, 3> {
public:
    explicit CSurfaceViewer(const IConstCaptureSurface* surface = nullptr);

    CParamViewerConfig& GetXViewerConfig() override { return m_configs[0]; }
    const CParamViewerConfig& GetXViewerConfig() const override { return m_configs[0]; }
    CParamViewerConfig& GetYViewerConfig() override { return m_configs[1]; }
    const CParamViewerConfig& GetYViewerConfig() const override { return m_configs[1]; }
    CParamViewerConfig& GetZViewerConfig() override { return m_configs[2]; }
    const CParamViewerConfig& GetZViewerConfig() const override { return m_configs[2]; }
    // 0 without a surface.
    double GetZPositionAt(bool clamp, double xPosition, double yPosition) const override;
    const IConstCaptureSurface* GetSurfaceObject() const override { return m_source; }
    void ConnectSurface(const IConstCaptureSurface* surface) { ConnectSource(surface); }

private:
    void AttachAxes(const IConstCaptureSurface& surface) override;
    // The configurations' mapping events announce the new surface.
    bool AnnounceConnection() const override { return false; }
};

} // namespace Vesk::DataModel::Controls
