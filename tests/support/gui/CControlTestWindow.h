#pragma once
// A key window with a content view of the given size for testing controls: clicks at points in
// top-left coordinates and keys by keysym, sent the way the back ends send them.
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/KeyTranslation.h"
#include "framework/gui/native/NativeEvent.h"
#include <cstdint>

namespace Vesk::TestSupport {

class CControlTestWindow {
public:
    CControlTestWindow(int width, int height) : m_window(&m_content), m_height(height)
    {
        m_content.SetFrame({0, 0, static_cast<double>(width), static_cast<double>(height)});
        m_window.MakeKeyWindow();
    }
    GUI::Native::CNativeView& Content() { return m_content; }
    GUI::Native::CNativeWindow& Window() { return m_window; }

    bool Mouse(GUI::Native::ENativeEventType type, double x, double y, int clicks = 1)
    {
        GUI::Native::NativeEvent event;
        event.type = type;
        event.locationX = x;
        event.locationY = m_height - 1 - y;
        event.clickCount = clicks;
        return m_window.SendEvent(event);
    }
    // A press and a release at one point.
    void Click(double x, double y)
    {
        (void)Mouse(GUI::Native::ENativeEventType::LeftMouseDown, x, y);
        (void)Mouse(GUI::Native::ENativeEventType::LeftMouseUp, x, y);
    }
    bool Key(uint32_t keysym, bool press, uint32_t x11State = 0)
    {
        GUI::Native::NativeEvent event;
        GUI::Native::TranslateKey(event, keysym, x11State, press);
        return m_window.SendEvent(event);
    }
    // A press and a release of the key.
    void Stroke(uint32_t keysym, uint32_t x11State = 0)
    {
        (void)Key(keysym, true, x11State);
        (void)Key(keysym, false, x11State);
    }
    // Each ASCII character of the text as a stroke of its keysym (Latin-1 keysyms equal the code).
    void Type(const char* text)
    {
        for (const char* p = text; *p; ++p)
            Stroke(static_cast<unsigned char>(*p));
    }

private:
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    int m_height;
};

} // namespace Vesk::TestSupport
