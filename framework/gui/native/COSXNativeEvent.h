#pragma once
// The native calls behind events. COSXNativeEvent records a call without argument or result; its
// variants differ only in what they carry: COSXNativeBoolEvent one BOOL argument (setEnabled:),
// COSXNativeBoolReturnEvent a BOOL result (NO until set), COSXNativeNSEvent one native event with
// a pass-on flag, COSXNativeHitTestEvent a point and a view result (null until set),
// COSXNativeNotificationEvent the name of a notification, COSXNativeShouldCloseEvent the sender of
// a close query and a BOOL result (YES until set).
#include "framework/gui/events/IEvent.h"
#include "framework/gui/native/NativeEvent.h"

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

// hitTest: at a point in the superview's coordinates; the answer is a view or null.
class COSXNativeHitTestEvent : public COSXNativeEvent {
public:
    COSXNativeHitTestEvent(void* receiver, const char* selector, double x, double y)
        : COSXNativeEvent(receiver, selector), m_point{x, y}
    {
    }
    void* GetArgument() override { return m_point; }
    [[nodiscard]] double GetX() const { return m_point[0]; }
    [[nodiscard]] double GetY() const { return m_point[1]; }
    [[nodiscard]] void* GetResult() const { return m_result; }
    void SetResult(void* view) { m_result = view; }

protected:
    void* GetResultSlot() override { return &m_result; }

private:
    double m_point[2];
    void* m_result = nullptr;
};

// A notification the receiver observes, by name.
class COSXNativeNotificationEvent : public COSXNativeEvent {
public:
    COSXNativeNotificationEvent(void* receiver, const char* selector, const char* name)
        : COSXNativeEvent(receiver, selector), m_name(name)
    {
    }
    void* GetArgument() override { return &m_name; }
    [[nodiscard]] const char* GetName() const { return m_name; }

private:
    const char* m_name;
};

// windowShouldClose: with its sender; the answer lets the window close.
class COSXNativeShouldCloseEvent : public COSXNativeEvent {
public:
    COSXNativeShouldCloseEvent(void* receiver, const char* selector, void* sender)
        : COSXNativeEvent(receiver, selector), m_sender(sender)
    {
    }
    void* GetArgument() override { return &m_sender; }
    [[nodiscard]] bool GetResult() const { return m_result; }
    void SetResult(bool result) { m_result = result; }

protected:
    void* GetResultSlot() override { return &m_result; }

private:
    void* m_sender;
    bool m_result = true;
};

} // namespace Vesk::GUI::Private
