#pragma once

#include <cstdint>

#include "framework/core/core/CCharString.h"
#include "framework/core/core/IUpdate.h"
#include "framework/core/core/TIConnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/IParamTextViewer.h"
#include "framework/datamodel/objects/CParamDataToText.h"

namespace Vesk::DataModel::Controls {

// Follows a read-only parameter (not owned) and keeps its text as the converter formats it
// (template "{as_string}": by default the object's own value text), firing text-changed only
// when the text differs. GUI thread only.
class CBaseParamTextViewer : public virtual IParamTextViewer, public virtual Core::IUpdate {
public:
    explicit CBaseParamTextViewer(const IConstCaptureParam* object = nullptr);
    CBaseParamTextViewer(const CBaseParamTextViewer&) = delete;
    CBaseParamTextViewer& operator=(const CBaseParamTextViewer&) = delete;
    ~CBaseParamTextViewer() override;

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_textChanged; }
    const char* GetValue() const override { return m_text.GetString(); }
    const IConstCaptureParam* GetParam() const override { return m_object; }
    virtual bool UpdateText();
    void Disconnect() override { Connect(nullptr); }
    // Null detaches; the text stays as it was.
    virtual void Connect(const IConstCaptureParam* object);
    void Update() override { UpdateText(); }

    // Widgets change the template and the format here.
    Objects::CParamDataToText& GetConverter() { return m_converter; }

    // Typed text as a number by value type: integers for type 1, reals for continuous (and any
    // type above 3), integers or "true"/"yes"/"false"/"no" for the two-state types. The out value
    // is written only on success.
    static bool TextToValue(const char* text, double& value, std::uint32_t valueType);

protected:
    void SetText(const char* text);
    void UpdateTextCommand();

    Objects::CParamDataToText m_converter;
    // The text shown, and the room the next one is formatted into: a text that differs takes the
    // shown one's place, and the shown one's block is the room of the next.
    Core::CCharString m_text;
    Core::CCharString m_nextText;
    const IConstCaptureParam* m_object = nullptr;
    mutable Core::CEventProvider m_textChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;

private:
    Core::TCommand<Core::IUpdate> m_valueListener;
    Core::TCommand<CBaseParamTextViewer> m_infoListener;
};

class CParamTextViewer : public CBaseParamTextViewer, public virtual Core::TIConnect<const IConstCaptureParam> {
public:
    explicit CParamTextViewer(const IConstCaptureParam* object = nullptr) : CBaseParamTextViewer(object) {}
    using CBaseParamTextViewer::Connect;
    void Connect(const IConstCaptureParam& object) override { CBaseParamTextViewer::Connect(&object); }
};

// Edits a writable parameter (not owned) through text. SetValue neither opens a gesture nor
// checks an enable state: widgets bracket it with BeginCapture and EndCapture.
class CParamTextControl : public CBaseParamTextViewer,
                          public virtual IParamTextControl,
                          public virtual Core::TIConnect<ICaptureParam> {
public:
    explicit CParamTextControl(ICaptureParam* parameter = nullptr);

    Core::IEventProvider& GetValueChangedEventProvider() const override { return m_textChanged; }
    const char* GetValue() const override { return m_text.GetString(); }
    using CBaseParamTextViewer::Connect;
    void Connect(ICaptureParam* parameter);
    void Connect(ICaptureParam& parameter) override { Connect(&parameter); }
    void Disconnect() override { Connect(static_cast<ICaptureParam*>(nullptr)); }
    void BeginCapture() override;
    // Stores the typed text, hands it to the parameter, then shows the parameter's actual value.
    void SetValue(const char* text) override;
    void EndCapture() override;
    ICaptureParam* GetWritableParam() const override { return m_parameter; }
    Core::IEventProvider& GetBeginCaptureEventProvider() const override { return m_captureEvent; }
    Core::IEventProvider& GetEndCaptureEventProvider() const override { return m_releaseEvent; }
    bool IsCapturing() const override { return m_captured; }

private:
    ICaptureParam* m_parameter = nullptr;
    bool m_captured = false;
};

} // namespace Vesk::DataModel::Controls
