#pragma once
// The faces through which a custom widget is drawn and receives input inside its wrapper: the
// graphics draws through the widget's renderer, the mouse and keyboard targets hand events to the
// widget's handlers and fall back to the inherited handling when a handler does not take them.
// Each refers to the custom widget (not owned, may be null). Main thread.
#include "framework/appengine/ui/ICustomWidget.h"
#include "framework/graphics/C2DGraphicsBase.h"
#include "framework/gui/input/CKeyboardTarget.h"
#include "framework/gui/input/CMouseTarget.h"

namespace Vesk::AppEngine {

class CCustomWidgetGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CCustomWidgetGraphics(ICustomWidget* widget) : m_widget(widget) {}

    // Through the renderer, into the surface's native context; nothing without either.
    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;
    // Also the renderer's size (negative values raised to 0).
    void SetSize(const Core::C2DSize& size) override;

private:
    [[nodiscard]] ICustomNative2DRenderer* GetRenderer() const { return m_widget ? m_widget->GetNativeRenderer() : nullptr; }

    ICustomWidget* m_widget;
};

class CCustomWidgetMouseHandler : public GUI::CMouseTarget {
public:
    // inherited (not owned, may be null) runs what the widget's handler leaves.
    CCustomWidgetMouseHandler(ICustomWidget* widget, GUI::IMouseTarget* inherited) : CMouseTarget(inherited), m_widget(widget) {}

    void OnLeftButtonDown(const GUI::IMouseEvent& e) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& e) override;
    void OnLeftClick(const GUI::IMouseEvent& e) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& e) override;
    void OnRightButtonDown(const GUI::IMouseEvent& e) override;
    void OnRightButtonUp(const GUI::IMouseEvent& e) override;
    void OnRightClick(const GUI::IMouseEvent& e) override;
    void OnRightDoubleClick(const GUI::IMouseEvent& e) override;
    void OnMouseEnter(const GUI::IMouseEvent& e) override;
    void OnMouseMove(const GUI::IMouseEvent& e) override;
    void OnMouseHover(const GUI::IMouseEvent& e) override;
    void OnMouseLeave(const GUI::IEvent& e) override;
    bool OnMouseDrag(const GUI::IMouseEvent& e) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& e) override;

private:
    [[nodiscard]] ICustomWidgetMouseHandler* GetHandler() const { return m_widget ? m_widget->GetMouseHandler() : nullptr; }

    ICustomWidget* m_widget;
};

class CCustomWidgetKeyboardHandler : public GUI::CKeyboardTarget {
public:
    CCustomWidgetKeyboardHandler(ICustomWidget* widget, GUI::IKeyboardTarget* inherited)
        : CKeyboardTarget(inherited), m_widget(widget)
    {
    }

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    bool AcceptsKey(const GUI::IKeyEvent& event) override;
    // The handler first, then always the inherited handling.
    void OnFocusGained(const GUI::IEvent& event) override;
    void OnFocusLost(const GUI::IEvent& event) override;

private:
    [[nodiscard]] ICustomWidgetKeyboardHandler* GetHandler() const { return m_widget ? m_widget->GetKeyboardHandler() : nullptr; }

    ICustomWidget* m_widget;
};

} // namespace Vesk::AppEngine
