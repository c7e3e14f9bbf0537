#pragma once

#include <cstdint>

#include "framework/core/core/IEnable.h"
#include "framework/core/core/IRefreshTime.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/IDisconnectAndPause.h"
#include "framework/datamodel/TICaptureObjectWrapper.h"
#include "framework/datamodel/objects/CCaptureParamTimeLink.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel::Objects {

// A parameter-like front for a target parameter: setting its value makes the target glide to it
// over the duration (an embedded glide link does the steps); changes of the target that do not
// come from a glide are mirrored into the animation at once. One thread (the timer provider's and
// the target's), no lock.
class CCaptureParamAnimation : public virtual TICaptureObjectWrapper<double, IConstParamInfo>,
                               public virtual Core::TIConnect<ICaptureParam>,
                               public virtual Core::IEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
public:
    explicit CCaptureParamAnimation(System::ITimerProvider& timerProvider, ICaptureParam* target = nullptr);
    CCaptureParamAnimation(const CCaptureParamAnimation&) = delete;
    CCaptureParamAnimation& operator=(const CCaptureParamAnimation&) = delete;

    void Disconnect() override;
    ~CCaptureParamAnimation() override;
    void Connect(ICaptureParam& target) override;
    const IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const IConstParamInfo& GetInfo() const override { return m_info; }
    double GetValue() const override { return m_value; }
    // No clamping and no lock; the glide link starts a glide of the target towards the value.
    void SetValue(double value) override;
    char* GetValueText() const override;
    void SetValueFromText(const char* text) override;
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueEvent; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_captured; }
    // Off: the target follows at once.
    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider* GetEnableEventProvider() override { return &m_enableEvent; }
    void SetRefreshTime(int milliseconds) override { m_link.SetRefreshTime(milliseconds); }
    int GetRefreshTime() const override { return m_link.GetRefreshTime(); }
    void Pause(bool pause) override { m_link.Pause(pause); }

    void SetAnimationDuration(int milliseconds);
    // 0 to 3 forces the info's value type after every copy of the target's info; -1 keeps it.
    void SetForcedValueType(std::int32_t valueType) { m_forcedValueType = valueType; }
    // The record (the creator adds its name and metadata; a target's info keeps them).
    CParamInfo& GetInfoRecord() { return m_info; }
    // The embedded glide link (for its clock and state).
    CCaptureParamTimeLink& GetLink() { return m_link; }

private:
    void OnTargetValueChanged();
    void OnTargetInfoChanged();
    void CopyTargetInfo(const IConstParamInfo& info);

    CParamInfo m_info;
    std::int32_t m_forcedValueType = -1;
    double m_value = 0.0;
    bool m_captured = false;
    bool m_enabled = true;
    int m_duration = 250;
    mutable Core::CEventProvider m_valueEvent;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Core::CEventProvider m_enableEvent;
    CCaptureParamTimeLink m_link;
    Core::TCommand<CCaptureParamAnimation> m_targetValueListener;
    Core::TCommand<CCaptureParamAnimation> m_targetInfoListener;
    bool m_settingOwnValue = false;
};

} // namespace Vesk::DataModel::Objects
