#pragma once

#include "framework/core/core/CCharString.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/TICaptureObject.h"

namespace Vesk::DataModel {

// A free-standing writable text with the capture protocol: it owns a copy of its text, notifies
// after every SetValue (equal or not) and keeps its own capture flag. No record, no text form, no
// lock: used on the user-interface thread.
class CCaptureText : public virtual TICaptureValue<const char*> {
public:
    // A null text is the empty text. Nothing is notified.
    explicit CCaptureText(const char* text = nullptr);
    CCaptureText(const CCaptureText&) = delete;
    CCaptureText& operator=(const CCaptureText&) = delete;

    Core::IEventProvider& GetValueChangedEventProvider() const override;
    // Destroys the providers, then the text; a capture in progress is not ended.
    ~CCaptureText() override;
    // Never null; valid until the next SetValue.
    const char* GetValue() const override;
    void SetValue(const char* text) override;
    Core::IEventProvider& GetBeginCaptureEventProvider() const override;
    Core::IEventProvider& GetEndCaptureEventProvider() const override;
    bool IsCapturing() const override;
    void BeginCapture() override;
    void EndCapture() override;

private:
    Core::CCharString m_text;
    mutable Core::CEventProvider m_valueChangedProvider;
    mutable Core::CEventProvider m_beginCaptureProvider;
    mutable Core::CEventProvider m_endCaptureProvider;
    bool m_capturing = false;
};

} // namespace Vesk::DataModel
