#pragma once
// The native calls behind events. COSXNativeEvent records a call without argument or result; its
// variants differ only in what they carry: COSXNativeBoolEvent one BOOL argument (setEnabled:),
// COSXNativeBoolReturnEvent a BOOL result (NO until set), COSXNativeNSEvent one native event with
// a pass-on flag.
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI::Private {

class COSXNativeEvent : public virtual IEvent, public INativeEvent {
public:
    COSXNativeEvent(void* receiver, const char* selector) : m_receiver(receiver), m_selector(selector) {}
    INativeEvent& GetNativeEvent() const override { return const_cast<COSXNativeEvent&>(*this); }
    void CallSuper(Native::INativeDefaultHandler* superclass) override;
    void CallOn(Native::INativeDefaultHandler* target) override;
    void* GetReceiver() override { return m_receiver; }
    const char* GetSelector() override { return m_selector; }
    const Native::NativeEvent* GetNSEvent() override { return nullptr; }
    void* GetArgument() override { return nullptr; }
    double GetTimestamp() override { return 0; }

protected:
    // Where the call's result goes; null for calls without one.
    virtual void* GetResultSlot() { return nullptr; }
    virtual bool MayCallSuper() { return true; }

private:
    void* m_receiver;
    const char* m_selector;
};

class COSXNativeBoolEvent : public COSXNativeEvent {
public:
    COSXNativeBoolEvent(void* receiver, const char* selector, bool argument)
        : COSXNativeEvent(receiver, selector), m_argument(argument)
    {
    }
    void* GetArgument() override { return &m_argument; }
    [[nodiscard]] bool GetBoolArgument() const { return m_argument; }

private:
    bool m_argument;
};

class COSXNativeBoolReturnEvent : public COSXNativeEvent {
public:
    using COSXNativeEvent::COSXNativeEvent;
    [[nodiscard]] bool GetResult() const { return m_result; }
    void SetResult(bool result) { m_result = result; }

protected:
    void* GetResultSlot() override { return &m_result; }

private:
    bool m_result = false;
};

class COSXNativeNSEvent : public COSXNativeEvent {
public:
    COSXNativeNSEvent(void* receiver, const char* selector, const Native::NativeEvent* event)
        : COSXNativeEvent(receiver, selector), m_event(event)
    {
    }
    const Native::NativeEvent* GetNSEvent() override { return m_event; }
    void* GetArgument() override { return m_event ? &m_event : nullptr; }
    double GetTimestamp() override { return m_event ? m_event->timestamp * 1000.0 : 0.0; }
    // Cleared by a handler that took the event, so the default handling does not see it.
    void SetPassOn(bool passOn) { m_passOn = passOn; }
    // Whether the default handling may still see the event; the first caller takes that right, so
    // a native event reaches the default handling once however many targets pass it on.
    [[nodiscard]] bool ClaimPassOn()
    {
        if (!MayCallSuper())
            return false;
        m_passOn = false;
        return true;
    }
    // False once the default handling has seen the event (or a handler kept it from it).
    [[nodiscard]] bool MayPassOn() const { return m_passOn && m_event; }
    // Whether some handler (the default one included) took the event.
    void SetTaken(bool taken) { m_taken = taken; }
    [[nodiscard]] bool WasTaken() const { return m_taken; }

protected:
    bool MayCallSuper() override { return m_passOn && m_event; }

private:
    const Native::NativeEvent* m_event;
    bool m_passOn = true;
    bool m_taken = false;
};

} // namespace Vesk::GUI::Private
