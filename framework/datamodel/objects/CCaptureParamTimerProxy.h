#pragma once

#include "framework/datamodel/objects/CConstCaptureParamTimerProxy.h"

namespace Vesk::DataModel::Objects {

// The writable parameter timer proxy: writes and captures go straight to the parameter; the
// proxy's viewers hear of a write at once and the source's echo is not reported again at the
// next tick. A value the source clamps stays unclamped in the proxy's copy until the source
// changes again (or read every tick is set).
class CCaptureParamTimerProxy : public virtual TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>,
                                public CConstCaptureParamTimerProxy {
public:
    CCaptureParamTimerProxy(ICaptureParam& source, System::ITimerProvider& timerProvider);
    ~CCaptureParamTimerProxy() override;

    void BeginCapture() override;
    void EndCapture() override;
    void SetValue(double value) override;
    void SetValueFromText(const char* text) override;

private:
    ICaptureParam* m_writableSource;
};

} // namespace Vesk::DataModel::Objects
