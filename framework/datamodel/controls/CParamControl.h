#pragma once

#include <memory>

#include "framework/core/core/CEnable.h"
#include "framework/core/core/TIConnect.h"
#include "framework/datamodel/controls/CBaseParamViewer.h"

namespace Vesk::DataModel::Controls {

// The editing form of a parameter viewer: a gesture (BeginCapture ... EndCapture) opens and closes
// the parameter's own capture around the writes; positions become values through the
// configuration; fine mode multiplies the positions count by the fine ratio.
class CParamControl : public CBaseParamViewer, public virtual IParamControl, public virtual Core::TIConnect<ICaptureParam> {
public:
    explicit CParamControl(ICaptureParam* parameter = nullptr);
    ~CParamControl() override;

    void BeginCapture() override;
    void EndCapture() override;
    void SetPosition(double position) override;
    void ResetToDefault() override;
    Core::ICapture& GetWritableParamCapture() override { return m_paramCapture; }
    void SetFineMode(bool fine) override;
    bool IsFineMode() const override { return m_fineMode; }
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override { return m_fineRatio; }
    ICaptureParam* GetParam() const override { return m_parameter; }
    double GetPageStepFactor() const override { return m_pageStepFactor; }

    bool IsEnabled() const override { return m_enable.IsEnabled(); }
    Core::IEventProvider* GetEnableEventProvider() override { return m_enable.GetEnableEventProvider(); }
    void SetEnabled(bool enabled) override { m_enable.SetEnabled(enabled); }

    // Null disconnects.
    void Connect(ICaptureParam* parameter);
    void Connect(ICaptureParam& parameter) override { Connect(&parameter); }
    void Disconnect() override;

private:
    Core::CEnable m_enable;
    ICaptureParam* m_parameter = nullptr;
    double m_pageStepFactor = 5.0;
    int m_fineRatio = 10;
    bool m_fineMode = false;
    std::unique_ptr<IConstCaptureParam> m_defaultValue;
};

} // namespace Vesk::DataModel::Controls
