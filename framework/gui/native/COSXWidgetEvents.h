#pragma once
// The events the toolkit makes itself about a widget, each over a dummy native event:
// COSXSizeEvent (a size), COSXPositionEvent (a position), COSXOpenEvent (the created object's rectangle), COSXEnableEvent (the
// BOOL of a setEnabled: call, over that call).
#include "framework/gui/events/IEnableEvent.h"
#include "framework/gui/events/IPositionEvent.h"
#include "framework/gui/events/ISizeEvent.h"
#include "framework/gui/events/IWindowCreateEvent.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/COSXNativeEvent.h"

namespace Vesk::GUI::Private {

class COSXSizeEvent : public ISizeEvent {
public:
    explicit COSXSizeEvent(Core::C2DSize size) : m_size(size) {}
    INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DSize GetSize() const override { return m_size; }

private:
    mutable CDummyEvent m_dummy;
    Core::C2DSize m_size;
};

class COSXPositionEvent : public IPositionEvent {
public:
    explicit COSXPositionEvent(Core::C2DPoint position) : m_position(position) {}
    INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DPoint GetPosition() const override { return m_position; }

private:
    mutable CDummyEvent m_dummy;
    Core::C2DPoint m_position;
};

class COSXOpenEvent : public IWindowCreateEvent {
public:
    explicit COSXOpenEvent(Core::C2DRectangle rect) : m_rect(rect) {}
    INativeEvent& GetNativeEvent() const override { return m_dummy; }
    Core::C2DRectangle GetRect() const override { return m_rect; }

private:
    mutable CDummyEvent m_dummy;
    Core::C2DRectangle m_rect;
};

class COSXEnableEvent : public IEnableEvent {
public:
    explicit COSXEnableEvent(COSXNativeBoolEvent& call) : m_call(call) {}
    INativeEvent& GetNativeEvent() const override { return m_call; }
    bool IsEnabledState() const override { return m_call.GetBoolArgument(); }

private:
    COSXNativeBoolEvent& m_call;
};

} // namespace Vesk::GUI::Private
