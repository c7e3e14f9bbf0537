#pragma once

#include <atomic>

#include "framework/core/events/TCommand.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

// What a host adapter sees of one plug-in parameter: the wrapped parameter in every respect,
// except that a value the host sets itself (SetValueQuietly) is not echoed back through the
// adapter's value-changed event. The wrapped parameter's other listeners are still told.
//
// The parameter is a thread-safe one, so every operation may be called from any thread; a
// change made on another thread while a quiet set runs is swallowed as well. Binding and
// unbinding are set-up calls.
class CParamAdapter : public DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo> {
public:
    using CParam = DataModel::TICaptureObject<double, DataModel::Objects::IConstParamInfo>;

    CParamAdapter() = default;
    ~CParamAdapter() override;
    CParamAdapter(const CParamAdapter&) = delete;
    CParamAdapter& operator=(const CParamAdapter&) = delete;

    // Set-up only (not while processing). Wraps param (not owned; null unbinds) and listens to it.
    void Bind(CParam* param);
    // Any thread.
    [[nodiscard]] CParam* GetWrapped() const { return m_param; }

    // Any thread: sets the value without firing the adapter's own value-changed event.
    void SetValueQuietly(double value);

    // Any thread: the wrapped parameter's operations.
    [[nodiscard]] double GetValue() const override { return m_param->GetValue(); }
    void SetValue(double value) override { m_param->SetValue(value); }
    [[nodiscard]] Core::IEventProvider& GetValueChangedEventProvider() const override { return m_changed; }
    [[nodiscard]] const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_param->GetObjectInfo(); }
    [[nodiscard]] const DataModel::Objects::IConstParamInfo& GetInfo() const override { return m_param->GetInfo(); }
    [[nodiscard]] char* GetValueText() const override { return m_param->GetValueText(); }
    void SetValueFromText(const char* text) override { m_param->SetValueFromText(text); }
    void BeginCapture() override { m_param->BeginCapture(); }
    void EndCapture() override { m_param->EndCapture(); }
    [[nodiscard]] Core::IEventProvider& GetBeginCaptureEventProvider() const override
    {
        return m_param->GetBeginCaptureEventProvider();
    }
    [[nodiscard]] Core::IEventProvider& GetEndCaptureEventProvider() const override
    {
        return m_param->GetEndCaptureEventProvider();
    }
    [[nodiscard]] bool IsCapturing() const override { return m_param->IsCapturing(); }

private:
    void OnParamChanged();

    Core::TCommand<CParamAdapter> m_onChanged{this, &CParamAdapter::OnParamChanged};
    mutable System::CMTEventProvider m_changed;
    CParam* m_param = nullptr;
    std::atomic<int32_t> m_quiet{0};
};

} // namespace Vesk::Audio::Plugin
