#pragma once

#include "framework/core/core/ICapture.h"
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel::Controls {

// Acts itself as a read-only string object that forwards to the connected one (not owned); its
// own events survive a change of object. Without an object: null value and an empty record.
class CBaseStringViewer : public virtual IConstCaptureString {
public:
    CBaseStringViewer();
    CBaseStringViewer(const CBaseStringViewer&) = delete;
    CBaseStringViewer& operator=(const CBaseStringViewer&) = delete;
    ~CBaseStringViewer() override;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    const char* GetValue() const override { return m_object != nullptr ? m_object->GetValue() : nullptr; }
    const IConstObjectInfo& GetObjectInfo() const override
    {
        return m_object != nullptr ? m_object->GetObjectInfo() : m_emptyInfo;
    }
    const Objects::IConstStringInfo& GetInfo() const override { return m_object != nullptr ? m_object->GetInfo() : m_emptyInfo; }
    char* GetValueText() const override { return m_object != nullptr ? m_object->GetValueText() : nullptr; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_captured; }

protected:
    // Fires value-changed when the new object's text differs from the previous one's.
    void ConnectObject(const IConstCaptureString* object);

    bool m_captured = false;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    mutable Core::CEventProvider m_valueChanged;
    const IConstCaptureString* m_object = nullptr;

private:
    void OnValueChanged() { m_valueChanged.Notify(); }

    Core::TCommand<CBaseStringViewer> m_valueListener;
    Objects::CStringInfo m_emptyInfo;
};

class CStringViewer : public CBaseStringViewer,
                      public virtual Core::TIConnect<const IConstCaptureString>,
                      public virtual Core::IDisconnect {
public:
    explicit CStringViewer(const IConstCaptureString* object = nullptr);
    void Connect(const IConstCaptureString* object) { ConnectObject(object); }
    void Connect(const IConstCaptureString& object) override { ConnectObject(&object); }
    void Disconnect() override { ConnectObject(nullptr); }
};

// Acts as a writable string object: value, text and gestures go to the connected one.
class CStringControl : public CBaseStringViewer,
                       public virtual ICaptureString,
                       public virtual Core::TIConnect<ICaptureString>,
                       public virtual Core::IDisconnect {
public:
    explicit CStringControl(ICaptureString* object = nullptr);

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_valueChanged; }
    const char* GetValue() const override { return CBaseStringViewer::GetValue(); }
    const IConstObjectInfo& GetObjectInfo() const override { return CBaseStringViewer::GetObjectInfo(); }
    const Objects::IConstStringInfo& GetInfo() const override { return CBaseStringViewer::GetInfo(); }
    char* GetValueText() const override { return CBaseStringViewer::GetValueText(); }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_captured; }

    void SetValue(const char* text) override;
    void BeginCapture() override;
    void EndCapture() override;
    void SetValueFromText(const char* text) override;
    void Connect(ICaptureString* object);
    void Connect(ICaptureString& object) override { Connect(&object); }
    void Disconnect() override { Connect(nullptr); }

private:
    ICaptureString* m_writable = nullptr;
};

} // namespace Vesk::DataModel::Controls
