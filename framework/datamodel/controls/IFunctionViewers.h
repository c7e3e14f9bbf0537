#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"

namespace Vesk::DataModel::Controls {

// What a graph widget sees of a curve: one configuration per axis, the curve's capture state and
// the Y position at an X position.
class ICurveViewer : public virtual Core::IConstCapture {
public:
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;
    virtual CParamViewerConfig& GetXViewerConfig() = 0;
    virtual const CParamViewerConfig& GetXViewerConfig() const = 0;
    virtual CParamViewerConfig& GetYViewerConfig() = 0;
    virtual const CParamViewerConfig& GetYViewerConfig() const = 0;
    virtual const IConstCaptureCurve* GetCurveObject() const = 0;
    virtual double GetYPositionAt(bool clamp, double xPosition) const = 0;
    virtual void ResetPositionsCounts() = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual Core::IEventProvider& GetDisplayChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
};

class ISurfaceViewer : public virtual Core::IConstCapture {
public:
    virtual CParamViewerConfig& GetXViewerConfig() = 0;
    virtual const CParamViewerConfig& GetXViewerConfig() const = 0;
    virtual CParamViewerConfig& GetYViewerConfig() = 0;
    virtual const CParamViewerConfig& GetYViewerConfig() const = 0;
    virtual CParamViewerConfig& GetZViewerConfig() = 0;
    virtual const CParamViewerConfig& GetZViewerConfig() const = 0;
    virtual double GetZPositionAt(bool clamp, double xPosition, double yPosition) const = 0;
    virtual void ResetPositionsCounts() = 0;
    virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual Core::IEventProvider& GetDisplayChangedEvent() = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() = 0;
    virtual const IConstCaptureSurface* GetSurfaceObject() const = 0;
};

} // namespace Vesk::DataModel::Controls
