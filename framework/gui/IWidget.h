#pragma once
// A native widget: a widget with a native view. Main thread.
#include "framework/core/containers/IIterator.h"
#include "framework/graphics/I2DDrawer.h"
#include "framework/gui/ISystemObject.h"
#include "framework/gui/IWidgetBase.h"

namespace Vesk::GUI {

class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
public:
    // The native view; null before creation.
    [[nodiscard]] virtual void* GetNativeHandle() const = 0;
    virtual void SetParent(IWidget* parent) = 0;
    // Over the child widgets; the caller deletes it.
    [[nodiscard]] virtual Containers::IIterator<IWidget>* CreateChildIterator(bool includeForeign) = 0;
    virtual void PlaceAbove(IWidget* sibling) = 0;
    virtual void SendToBack() = 0;
    virtual void PlaceBelow(IWidget* sibling) = 0;
    [[nodiscard]] virtual bool IsFocusable() const = 0;
    virtual void SetFocusable(bool focusable) = 0;
    [[nodiscard]] virtual Core::C2DPoint GetScreenPosition() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetWindowChangedEvent() = 0;
    virtual void Reset() = 0;
    virtual void SetBufferingMode(int mode) = 0;
    virtual void SetRefreshOnInvalidate(bool refresh) = 0;
    [[nodiscard]] virtual Graphics::I2DDrawer& GetRecursiveDrawer() = 0;
};

} // namespace Vesk::GUI
