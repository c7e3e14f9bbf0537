#pragma once

#include <atomic>

#include "framework/core/events/TCommand.h"
#include "framework/core/events/TLazyEventProvider.h"
#include "framework/core/system/CMTEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"
#include "framework/datamodel/objects/CIndexedCaptureNotices.h"
#include "framework/datamodel/objects/IParamInfo.h"

namespace Vesk::Audio::Plugin {

// What a host adapter sees of one plug-in parameter: the wrapped parameter in every respect,
// except that a value the host sets itself (SetValueQuietly) is not echoed back through the
// adapter's value-changed event. The wrapped parameter's other listeners are still told. The
// adapter's value changes may also be told, with its index, to a collection's notices
// (NoticeChangesTo); its own value-changed provider is made when first asked for.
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
    // Set-up only (not while processing). Each change this tells is told to notices (not owned;
    // null for none) as index too, after the adapter's own event.
    void NoticeChangesTo(DataModel::Objects::CIndexedCaptureNotices* notices, int index)
    {
        m_notices = notices;
        m_index = index;
    }
    // Any thread.
    [[nodiscard]] CParam* GetWrapped() const { return m_param; }

    // Any thread: sets the value without firing the adapter's own value-changed event.
    void SetValueQuietly(double value);

    // Any thread: the wrapped parameter's operations.
    [[nodiscard]] double GetValue() const override { return m_param->GetValue(); }
    void SetValue(double value) override { m_param->SetValue(value); }
    // Any thread but the audio thread (the first ask makes the provider).
    [[nodiscard]] Core::IEventProvider& GetValueChangedEventProvider() const override { return m_changed.Get(); }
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
    Core::TLazyEventProvider<System::CMTEventProvider> m_changed;
    CParam* m_param = nullptr;
    DataModel::Objects::CIndexedCaptureNotices* m_notices = nullptr;
    int m_index = -1;
    std::atomic<int32_t> m_quiet{0};
};

} // namespace Vesk::Audio::Plugin
