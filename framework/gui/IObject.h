#pragma once
// What native widgets, light widgets and windows share: enabled, shown, position, focus and
// opacity. Main thread (every operation).
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/IEnable.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/core/events/TIArgEventProvider.h"
#include "framework/graphics/I2DSize.h"
#include "framework/gui/events/IEvent.h"

namespace Vesk::GUI {

class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize {
public:
    [[nodiscard]] virtual Core::IEventProvider& GetEnableChangedEvent() = 0;
    // Stores the flag and notifies when it differs.
    virtual void Enable(bool enable) = 0;
    // The native window that shows the object; null without one.
    [[nodiscard]] virtual void* GetOwnerWindow() = 0;
    virtual void Show(bool show) = 0;
    [[nodiscard]] virtual bool IsShown() const = 0;
    [[nodiscard]] virtual bool IsVisibleOnScreen() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetShowChangedEvent() = 0;
    // Answers the stored position.
    virtual Core::C2DPoint SetPosition(const Core::C2DPoint& position) = 0;
    virtual void Move(const Core::C2DPoint& delta) = 0;
    [[nodiscard]] virtual Core::C2DPoint GetPosition() const = 0;
    virtual void BringToFront() = 0;
    [[nodiscard]] virtual bool IsTransparent() const = 0;
    virtual void SetFocus(bool focus) = 0;
    [[nodiscard]] virtual bool HasFocus() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetFocusChangedEvent() = 0;
    // Clamped to 0..1.
    virtual void SetOpacity(float opacity) = 0;
    [[nodiscard]] virtual float GetOpacity() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetOpacityChangedEvent() = 0;
    // Every native event that reaches the object.
    [[nodiscard]] virtual Core::TIArgEventProvider<const IEvent&>& GetInputEventProvider() = 0;
};

} // namespace Vesk::GUI
