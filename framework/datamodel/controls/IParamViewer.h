#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/core/core/IEnable.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/controls/IParamViewerConfig.h"

namespace Vesk::DataModel::Controls {

// What a widget sees of a parameter: a position in [0, 1] that follows the object's value, the
// object's capture state (by anybody) and the widget's own gesture (the IConstCapture face).
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig {
public:
    virtual const IConstCaptureParam* GetCaptureObject() const = 0;
    virtual double GetPosition() const = 0;
    virtual const Core::IConstCapture& GetParamCapture() const = 0;
    virtual bool IsValueOutOfRange() const = 0;
    virtual bool IsValueInView() const = 0;
    virtual Core::IEventProvider& GetPositionChangedEvent() = 0;
};

// The editing form: gestures (BeginCapture/EndCapture of the ICapture face) bracket writes.
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable {
public:
    virtual void SetPosition(double position) = 0;
    virtual void ResetToDefault() = 0;
    virtual Core::ICapture& GetWritableParamCapture() = 0;
    virtual void SetFineMode(bool fine) = 0;
    virtual bool IsFineMode() const = 0;
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;
    virtual ICaptureParam* GetParam() const = 0;
    virtual double GetPageStepFactor() const = 0;
};

} // namespace Vesk::DataModel::Controls
