/*
 * Lets a test call widget targets by hand and check the outcome as one string. The event classes
 * keep the few values given at construction and answer the remaining queries with constants or a
 * dummy, so a result depends on what the test passed in. The recorder appends to a string the test
 * owns; handlers built on the same string share one log, which then shows the order of calls
 * across them. Its public switches are read at each call, so a test may flip them midway.
 */
#pragma once
// Plain events with nothing native behind them, for calling light widget targets directly, and a
// handler that writes every call it hears into a log.
#include "framework/gui/events/IKeyEvent.h"
#include "framework/gui/events/IKeyboardTarget.h"
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/events/IMouseTarget.h"
#include "framework/gui/events/IMouseWheelEvent.h"
#include "framework/gui/events/IMultiTouchEvent.h"
#include "framework/gui/events/IMultiTouchTarget.h"
#include "framework/gui/native/CDummyEvent.h"
#include <string>

namespace Vesk::TestSupport {

class CTestMouseEvent : public GUI::IMouseEvent {
public:
    explicit CTestMouseEvent(Core::C2DPoint position = {}, bool buttonDown = false)
        : m_position(position), m_buttonDown(buttonDown)
    {
    }
    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    Core::C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int) const override { return false; }
    // Button 0 is the only one that can be down: after construction with buttonDown true, index 0
    // answers true, index 1 answers false and IsAnyButtonDown answers true.
    bool IsButtonDown(int index) const override { return index == 0 && m_buttonDown; }
    bool IsAnyButtonDown() const override { return m_buttonDown; }

private:
    Core::C2DPoint m_position;
    bool m_buttonDown;
    // Mutable because the const GetNativeEvent hands out a non-const reference. That reference
    // points into this event and must not be kept longer than the event itself.
    mutable GUI::Private::CDummyEvent m_native;
};

class CTestKeyEvent : public GUI::IKeyEvent {
public:
    // Only the character code varies. The virtual key stays 0 and the text empty, so a target that
    // decides by either of those sees the same key each time.
    explicit CTestKeyEvent(int charCode) : m_charCode(charCode) {}
    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    int GetVirtualKey() const override { return 0; }
    int GetCharCode() const override { return m_charCode; }
    const char* GetText() const override { return ""; }
    bool IsModifierDown(int) const override { return false; }
    int GetRepeatCount() const override { return 0; }

private:
    int m_charCode;
    mutable GUI::Private::CDummyEvent m_native;
};

class CTestWheelEvent : public GUI::IMouseWheelEvent {
public:
    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    int GetDelta() const override { return 1; }
    bool IsModifierDown(int) const override { return false; }

private:
    mutable GUI::Private::CDummyEvent m_native;
};

class CTestTouchEvent : public GUI::IMultiTouchEvent {
public:
    // The id is kept as given: begin, move and end events built with the same id stand for one
    // touch.
    CTestTouchEvent(uint64_t id, Core::C2DPoint position) : m_id(id), m_position(position) {}
    GUI::INativeEvent& GetNativeEvent() const override { return m_native; }
    Core::C2DPoint GetPosition() const override { return m_position; }
    uint64_t GetTouchId() const override { return m_id; }
    bool IsModifierDown(int) const override { return false; }
    double GetPressure() const override { return 1.0; }

private:
    uint64_t m_id;
    Core::C2DPoint m_position;
    mutable GUI::Private::CDummyEvent m_native;
};

// Logs "name.call@x,y;" for positioned calls and "name.call;" for the others; with touch set it
// also answers touches itself.
class CRecordingHandler : public GUI::IMouseTarget, public GUI::IKeyboardTarget, public GUI::IMultiTouchTarget {
public:
    // The log is held by reference, so the string must outlive the handler.
    CRecordingHandler(std::string& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void OnLeftButtonDown(const GUI::IMouseEvent& e) override { Log("ldown", e); }
    void OnLeftButtonUp(const GUI::IMouseEvent& e) override { Log("lup", e); }
    void OnLeftClick(const GUI::IMouseEvent& e) override { Log("lclick", e); }
    void OnLeftDoubleClick(const GUI::IMouseEvent& e) override { Log("ldouble", e); }
    void OnRightButtonDown(const GUI::IMouseEvent& e) override { Log("rdown", e); }
    void OnRightButtonUp(const GUI::IMouseEvent& e) override { Log("rup", e); }
    void OnRightClick(const GUI::IMouseEvent& e) override { Log("rclick", e); }
    void OnRightDoubleClick(const GUI::IMouseEvent& e) override { Log("rdouble", e); }
    void OnMouseEnter(const GUI::IMouseEvent& e) override { Log("enter", e); }
    void OnMouseMove(const GUI::IMouseEvent& e) override
    {
        if (logMoves)
            Log("move", e);
    }
    void OnMouseHover(const GUI::IMouseEvent& e) override { Log("hover", e); }
    // The parameter is a plain IEvent, so the cast finds out whether it carries a position. Only
    // the "@" marks it, no coordinates follow: a handler named "a" writes "a.leave@;" or
    // "a.leave;".
    void OnMouseLeave(const GUI::IEvent& e) override
    {
        // A leave with a position says so.
        Log(dynamic_cast<const GUI::IPositionEvent*>(&e) ? "leave@" : "leave");
    }
    bool OnMouseDrag(const GUI::IMouseEvent& e) override
    {
        Log("drag", e);
        return false;
    }
    void OnMouseWheel(const GUI::IMouseWheelEvent&) override { Log("wheel"); }
    // Without touch set the answer is null, but the OnTouch methods still log when a test calls
    // them directly.
    GUI::IMultiTouchTarget* GetMultiTouchTarget() override { return touch ? this : nullptr; }

    void OnKeyDown(const GUI::IKeyEvent&) override { Log("kdown"); }
    void OnKeyUp(const GUI::IKeyEvent&) override { Log("kup"); }
    void OnKeyChar(const GUI::IKeyEvent&) override { Log("kchar"); }
    bool AcceptsKey(const GUI::IKeyEvent&) override
    {
        // The question is logged whatever the answer, so "accepts" in the log does not mean the
        // key was taken.
        Log("accepts");
        return acceptsKeys;
    }
    void OnFocusGained(const GUI::IEvent&) override { Log("gained"); }
    void OnFocusLost(const GUI::IEvent&) override { Log("lost"); }

    void OnTouchBegin(const GUI::IMultiTouchEvent& e) override { Log("tbegin", e); }
    bool OnTouchMove(const GUI::IMultiTouchEvent& e) override
    {
        Log("tmove", e);
        return true;
    }
    void OnTouchEnd(const GUI::IMultiTouchEvent& e) override { Log("tend", e); }
    void OnTouchCancel(const GUI::IMultiTouchEvent& e) override { Log("tcancel", e); }

    bool logMoves = true;
    bool acceptsKeys = false;
    bool touch = false;

private:
    void Log(const char* what) { m_log += m_name + "." + what + ";"; }
    void Log(const char* what, const GUI::IPositionEvent& e)
    {
        // The coordinates go through std::to_string, so an expected string has to follow its
        // format for the coordinate type.
        const Core::C2DPoint p = e.GetPosition();
        m_log += m_name + "." + what + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + ";";
    }

    std::string& m_log;
    std::string m_name;
};

} // namespace Vesk::TestSupport
