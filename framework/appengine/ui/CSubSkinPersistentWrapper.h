#pragma once
// The model object behind a persistent sub-skin's ".persistent_data": its value is the sub-skin's
// source and the state of its model (CSubSkinPersistentData), read from the sub-skin when asked;
// setting a value loads that source with that state into the sub-skin. A value of another type
// restores the default source with an empty state. Main thread.
#include "framework/appengine/ui/CGUISubSkinLightWidget.h"
#include "framework/appengine/ui/CSubSkinPersistentData.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CCustomPropertyInfo.h"

namespace Vesk::AppEngine {

class CSubSkinPersistentWrapper : public virtual DataModel::ICaptureCustomProperty, public virtual Core::IDisconnect {
public:
    // The sub-skin is not owned and outlives the wrapper (or the wrapper is disconnected first).
    explicit CSubSkinPersistentWrapper(CGUISubSkinLightWidget& subSkin);
    ~CSubSkinPersistentWrapper() override;
    CSubSkinPersistentWrapper(const CSubSkinPersistentWrapper&) = delete;
    CSubSkinPersistentWrapper& operator=(const CSubSkinPersistentWrapper&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    // The sub-skin's current source, and its model's state (read again after it changed).
    const DataModel::Objects::IDynamicPropertyValue& GetValue() const override;
    const DataModel::IConstObjectInfo& GetObjectInfo() const override { return m_info; }
    const DataModel::Objects::IConstCustomPropertyInfo& GetInfo() const override { return m_info; }
    // No text form.
    char* GetValueText() const override { return nullptr; }
    void SetValueFromText(const char* /*text*/) override {}
    void SetValue(const DataModel::Objects::IDynamicPropertyValue& value) override;
    void BeginCapture() override;
    void EndCapture() override;
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureBegan; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_captureEnded; }
    bool IsCapturing() const override { return m_captured; }
    // Stops listening to the sub-skin.
    void Disconnect() override;

    // The record the element's information attributes fill.
    [[nodiscard]] DataModel::Objects::CCustomPropertyInfo& GetInfoRecord() { return m_info; }
    [[nodiscard]] CGUISubSkinLightWidget& GetSubSkin() const { return *m_subSkin; }

private:
    void OnSourceChanged() { m_valueChanged.Notify(); }
    void OnStateChanged();

    DataModel::Objects::CCustomPropertyInfo m_info;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureBegan;
    mutable Core::CEventProvider m_captureEnded;
    CGUISubSkinLightWidget* m_subSkin;
    Core::TCommand<CSubSkinPersistentWrapper> m_fileSourceListener{this, &CSubSkinPersistentWrapper::OnSourceChanged};
    Core::TCommand<CSubSkinPersistentWrapper> m_stringSourceListener{this, &CSubSkinPersistentWrapper::OnSourceChanged};
    Core::TCommand<CSubSkinPersistentWrapper> m_stateListener{this, &CSubSkinPersistentWrapper::OnStateChanged};
    mutable CSubSkinPersistentData m_value;
    mutable bool m_dirty = true;
    bool m_setting = false;
    bool m_captured = false;
    bool m_listening = false;
};

} // namespace Vesk::AppEngine
