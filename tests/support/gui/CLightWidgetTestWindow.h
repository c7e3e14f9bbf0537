#pragma once
// A key window on the offscreen back end whose content shows a tree of light widgets through an
// adapter: a root (mouse-insensitive, white) of the window's size to which a test adds its
// widgets, and input sent the way the back ends send it: mouse events at points in top-left
// coordinates with modifier flags, wheel steps and keys by keysym. Pixels are read back from the
// window's backing store.
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/KeyTranslation.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <cstdint>
#include <memory>

namespace Vesk::TestSupport {

class CLightWidgetTestWindow {
public:
    CLightWidgetTestWindow(int width, int height) : m_window(&m_content), m_root({width, height}), m_height(height)
    {
        m_content.SetFrame({0, 0, static_cast<double>(width), static_cast<double>(height)});
        m_root.SetMouseSensitive(false);
        m_adapter = std::make_unique<GUI::CLightWidgetAdapter>(&m_root, 0);
        (void)m_adapter->CreateNativeView(&m_content);
        m_window.MakeKeyWindow();
    }
    ~CLightWidgetTestWindow()
    {
        m_adapter.reset();
        m_root.RemoveAllChildren();
    }
    CLightWidgetTestWindow(const CLightWidgetTestWindow&) = delete;
    CLightWidgetTestWindow& operator=(const CLightWidgetTestWindow&) = delete;

    // Adds a widget (not owned) at a position.
    void Add(GUI::ILightWidget& widget, Core::C2DPoint position)
    {
        (void)widget.SetPosition(position);
        m_root.AddChild(&widget, 0, nullptr);
    }
    CTestLightWidget& Root() { return m_root; }
    // The native widget that hosts the root.
    GUI::CLightWidgetAdapter& Adapter() { return *m_adapter; }
    GUI::Native::CNativeWindow& Window() { return m_window; }

    bool Mouse(GUI::Native::ENativeEventType type, double x, double y, uint32_t modifiers = 0, int clicks = 1)
    {
        GUI::Native::NativeEvent event;
        event.type = type;
        event.locationX = x;
        event.locationY = m_height - 1 - y;
        event.clickCount = clicks;
        event.modifierFlags = modifiers;
        event.buttonNumber =
            (type == GUI::Native::ENativeEventType::RightMouseDown || type == GUI::Native::ENativeEventType::RightMouseUp ||
             type == GUI::Native::ENativeEventType::RightMouseDragged)
                ? 1
                : 0;
        return m_window.SendEvent(event);
    }
    void Click(double x, double y, uint32_t modifiers = 0, int clicks = 1)
    {
        (void)Mouse(GUI::Native::ENativeEventType::LeftMouseDown, x, y, modifiers, clicks);
        (void)Mouse(GUI::Native::ENativeEventType::LeftMouseUp, x, y, modifiers, clicks);
    }
    bool Wheel(double x, double y, double steps, uint32_t modifiers = 0)
    {
        GUI::Native::NativeEvent event;
        event.type = GUI::Native::ENativeEventType::ScrollWheel;
        event.locationX = x;
        event.locationY = m_height - 1 - y;
        event.deltaY = steps;
        event.modifierFlags = modifiers;
        return m_window.SendEvent(event);
    }
    bool Key(uint32_t keysym, bool press, uint32_t x11State = 0)
    {
        GUI::Native::NativeEvent event;
        GUI::Native::TranslateKey(event, keysym, x11State, press);
        return m_window.SendEvent(event);
    }
    void Stroke(uint32_t keysym, uint32_t x11State = 0)
    {
        (void)Key(keysym, true, x11State);
        (void)Key(keysym, false, x11State);
    }
    // Paints what changed; the pixel at (x, y) as 0xRRGGBB.
    uint32_t Pixel(int x, int y)
    {
        (void)m_window.DisplayIfNeeded();
        const Graphics::CBitmapContext* backing = m_window.GetBacking();
        if (!backing)
            return 0xDEADBEEF;
        const auto* row = backing->GetData() + static_cast<size_t>(y) * backing->GetBytesPerRow();
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }

private:
    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
    CTestLightWidget m_root;
    std::unique_ptr<GUI::CLightWidgetAdapter> m_adapter;
    int m_height;
};

} // namespace Vesk::TestSupport
