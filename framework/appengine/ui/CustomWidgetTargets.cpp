/*
 * Connects a custom widget to the framework's drawing, mouse, keyboard and focus calls. Each call
 * asks the widget again for its renderer or handler and keeps no pointer to it, so the widget may
 * supply a different one between calls. A null widget and a widget without that renderer or
 * handler take the same path: nothing is drawn or hit, and input goes to the base target.
 */
#include "framework/appengine/ui/CustomWidgetTargets.h"

#include "framework/graphics/IDrawSurface.h"

#include <algorithm>

namespace Vesk::AppEngine {

// ---- Graphics

void CCustomWidgetGraphics::Draw(Graphics::IDrawSurface& surface)
{
    ICustomNative2DRenderer* renderer = GetRenderer();
    void* context = surface.QueryInterface(Graphics::kNativeContextId);
    // Both are checked before BeginNativeDraw, so leaving early cannot leave a native draw or a
    // saved state open.
    if (renderer == nullptr || context == nullptr)
        return;
    surface.BeginNativeDraw();
    // The native context is the surface's own: it already carries the surface's clip and
    // transformation, so the renderer draws at scale 1.
    surface.SaveState();
    renderer->Draw(context, 1.0, 1.0);
    // Undoes whatever the renderer did to the surface's state, and does so before EndNativeDraw so
    // that the two pairs stay nested.
    surface.RestoreState();
    surface.EndNativeDraw();
}

bool CCustomWidgetGraphics::HitTest(const Core::C2DPoint& point)
{
    ICustomNative2DRenderer* renderer = GetRenderer();
    return renderer != nullptr && renderer->HitTest(point.x, point.y);
}

bool CCustomWidgetGraphics::IsTransparent()
{
    ICustomNative2DRenderer* renderer = GetRenderer();
    // Without a renderer nothing is painted, so the area must count as transparent.
    return renderer == nullptr || renderer->IsTransparent();
}

void CCustomWidgetGraphics::SetSize(const Core::C2DSize& size)
{
    if (ICustomNative2DRenderer* renderer = GetRenderer()) {
        // The renderer gets clamped values while the base class keeps the size as given: -5 x 20
        // reaches the renderer as 0 x 20 and the base as -5 x 20.
        renderer->SetWidth(std::max(size.width, 0));
        renderer->SetHeight(std::max(size.height, 0));
    }
    C2DGraphicsBase::SetSize(size);
}

// ---- Mouse: the handler's answer, else the inherited handling

#define VESK_CUSTOM_MOUSE(Operation, Event)                                                                                      \
    void CCustomWidgetMouseHandler::Operation(const Event& e)                                                                    \
    {                                                                                                                            \
        ICustomWidgetMouseHandler* handler = GetHandler();                                                                       \
        if (handler == nullptr || !handler->Operation(e))                                                                        \
            CMouseTarget::Operation(e);                                                                                          \
    }

// Each line defines one override. The operation name serves for both the widget handler's method
// and the CMouseTarget method, so the names must match in both. A handler returning true ends the
// event there; false or no handler passes it on.
VESK_CUSTOM_MOUSE(OnLeftButtonDown, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnLeftButtonUp, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnLeftClick, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnLeftDoubleClick, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnRightButtonDown, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnRightButtonUp, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnRightClick, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnRightDoubleClick, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnMouseEnter, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnMouseMove, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnMouseHover, GUI::IMouseEvent)
VESK_CUSTOM_MOUSE(OnMouseLeave, GUI::IEvent)
VESK_CUSTOM_MOUSE(OnMouseWheel, GUI::IMouseWheelEvent)

#undef VESK_CUSTOM_MOUSE

bool CCustomWidgetMouseHandler::OnMouseDrag(const GUI::IMouseEvent& e)
{
    // Written out because a drag reports a result to its caller, which the void macro bodies
    // cannot do.
    ICustomWidgetMouseHandler* handler = GetHandler();
    if (handler != nullptr && handler->OnMouseDrag(e))
        return true;
    return CMouseTarget::OnMouseDrag(e);
}

// ---- Keyboard

void CCustomWidgetKeyboardHandler::OnKeyDown(const GUI::IKeyEvent& event)
{
    ICustomWidgetKeyboardHandler* handler = GetHandler();
    if (handler == nullptr || !handler->KeyDown(event))
        CKeyboardTarget::OnKeyDown(event);
}

void CCustomWidgetKeyboardHandler::OnKeyUp(const GUI::IKeyEvent& event)
{
    ICustomWidgetKeyboardHandler* handler = GetHandler();
    if (handler == nullptr || !handler->KeyUp(event))
        CKeyboardTarget::OnKeyUp(event);
}

bool CCustomWidgetKeyboardHandler::AcceptsKey(const GUI::IKeyEvent& event)
{
    // An existing handler's answer is final, even when it is false; the inherited target is not
    // asked as a second choice, unlike in OnKeyDown and OnKeyUp.
    ICustomWidgetKeyboardHandler* handler = GetHandler();
    return handler != nullptr ? handler->AcceptsKey(event) : CKeyboardTarget::AcceptsKey(event);
}

void CCustomWidgetKeyboardHandler::OnFocusGained(const GUI::IEvent& event)
{
    if (ICustomWidgetKeyboardHandler* handler = GetHandler())
        handler->FocusGained(event);
    CKeyboardTarget::OnFocusGained(event);
}

void CCustomWidgetKeyboardHandler::OnFocusLost(const GUI::IEvent& event)
{
    if (ICustomWidgetKeyboardHandler* handler = GetHandler())
        handler->FocusLost(event);
    CKeyboardTarget::OnFocusLost(event);
}

} // namespace Vesk::AppEngine
