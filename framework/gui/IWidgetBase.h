#pragma once
// Operations native widgets and light widgets share beyond IObject: focus policy, mouse state and
// events, key filters, drag and drop, invalidation, the cursor and the host. Main thread.
#include "framework/core/core/C2DRectangle.h"
#include "framework/gui/IObject.h"
#include "framework/gui/events/IKeyEvent.h"
#include "framework/gui/events/IKeyEventFilter.h"
#include "framework/gui/events/IMouseEvent.h"
#include "framework/gui/events/IMouseWheelEvent.h"

namespace Vesk::GUI {

class ICursor;
class IDragDropSource;
class IDragDropTarget;
class IWidget;

class IWidgetBase : public virtual IObject {
public:
    enum EWidgetState { Disabled = 0, Normal = 1, Focused = 2, MouseOver = 3 };

    virtual void SetAcceptFocus(bool accept) = 0;
    [[nodiscard]] virtual bool AcceptsFocus() const = 0;
    virtual void SetAutoFocus(bool autoFocus) = 0;
    [[nodiscard]] virtual bool IsAutoFocus() const = 0;
    virtual void SetAllowFocusLoss(bool allow) = 0;
    [[nodiscard]] virtual bool AllowsFocusLoss() const = 0;
    [[nodiscard]] virtual bool IsMouseOver() const = 0;
    [[nodiscard]] virtual bool HasMouseCapture() const = 0;
    [[nodiscard]] virtual bool HitTest(const Core::C2DPoint& point) = 0;
    [[nodiscard]] virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetMousePointEvent() = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetMouseEnterLeaveEvent() = 0;
    [[nodiscard]] virtual Core::TIArgEventProvider<const Core::C2DPoint&>& GetMouseMoveEvent() = 0;
    [[nodiscard]] virtual Core::TIArgEventProvider<const IMouseEvent&>& GetMouseButtonEvent() = 0;
    [[nodiscard]] virtual Core::TIArgEventProvider<const IMouseEvent&>& GetMouseDoubleClickEvent() = 0;
    [[nodiscard]] virtual Core::TIArgEventProvider<const IMouseWheelEvent&>& GetMouseWheelEvent() = 0;
    virtual void SetMouseSensitive(bool sensitive) = 0;
    [[nodiscard]] virtual bool IsMouseSensitive() const = 0;
    // The provider for keys the filter takes (null: every key); owned by the widget.
    virtual Core::TIArgEventProvider<const IKeyEvent&>* AddKeyDownFilter(IKeyEventFilter* filter) = 0;
    virtual Core::TIArgEventProvider<const IKeyEvent&>* AddKeyUpFilter(IKeyEventFilter* filter) = 0;
    virtual bool RegisterDragSource(IDragDropSource* source) = 0;
    virtual bool UnregisterDragSource(IDragDropSource* source) = 0;
    virtual bool RegisterDropTarget(IDragDropTarget* target) = 0;
    virtual bool UnregisterDropTarget(IDragDropTarget* target) = 0;
    virtual void InvalidateRect(const Core::C2DRectangle& rect) = 0;
    virtual void InvalidateAll() = 0;
    // Owns a clone of the cursor (none for null).
    virtual void SetCursor(const ICursor* cursor) = 0;
    [[nodiscard]] virtual ICursor* GetCursor() const = 0;
    [[nodiscard]] virtual IWidget* GetHostWidget() = 0;
    [[nodiscard]] virtual Core::C2DPoint GetPositionInHost() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetPositionInHostChangedEvent() = 0;
};

} // namespace Vesk::GUI
