/*
 * Purely abstract: implementers supply the events, geometry, timers and invoker, and the means to
 * destroy the native part come from the base interface.
 */
#pragma once
// An object with a native counterpart: its life events, its client area, its timers and invoker.
// Main thread.
#include "framework/core/core/C2DRectangle.h"
#include "framework/core/core/C2DSize.h"
#include "framework/core/events/IEventProvider.h"
#include "framework/core/system/IThreadInvoker.h"
#include "framework/core/system/ITimerProvider.h"
#include "framework/gui/INativeHandleVisitor.h"
#include "framework/gui/ISystemObjectDestroy.h"

namespace Vesk::GUI {

// The base is inherited virtually, so a class that reaches ISystemObjectDestroy along several
// paths still has a single Destroy.
class ISystemObject : public virtual ISystemObjectDestroy {
public:
    [[nodiscard]] virtual Core::IEventProvider& GetCreatedEvent() = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetDestroyEvent() = 0;
    // Destroy leaves the object itself alive, so holding a reference does not prove that a native
    // object exists.
    [[nodiscard]] virtual bool IsCreated() const = 0;
    virtual void UpdateNow() = 0;
    [[nodiscard]] virtual Core::C2DSize GetClientSize() const = 0;
    [[nodiscard]] virtual Core::C2DRectangle GetClientRect() const = 0;
    [[nodiscard]] virtual System::ITimerProvider& GetTimerProvider() = 0;
    [[nodiscard]] virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    [[nodiscard]] virtual double GetBackingScaleFactor() const = 0;
    virtual void VisitNativeHandle(INativeHandleVisitor& visitor) = 0;
};

} // namespace Vesk::GUI
