#pragma once
// The options a parent keeps for each of its child cells: alignment across the space the child is
// given, an absolute position, a size relative to the parent and a share of the space left over.
// Main thread.
#include "framework/core/events/IEventProvider.h"

namespace Vesk::Layout {

class ILayoutOptions {
public:
    // Every setter notifies the changed event when, and only when, it changed something.
    virtual void SetVAlign(int align) = 0;
    virtual void SetHAlign(int align) = 0;
    virtual void SetHPosition(int position) = 0;
    virtual void SetVPosition(int position) = 0;
    // 0 or more: a fraction of the parent's inner size; negative: none.
    virtual void SetRelativeWidth(double fraction) = 0;
    virtual void SetRelativeHeight(double fraction) = 0;
    virtual void SetFlex(double flex) = 0;
    [[nodiscard]] virtual int GetVAlign() const = 0;
    [[nodiscard]] virtual int GetHAlign() const = 0;
    [[nodiscard]] virtual int GetHPosition() const = 0;
    [[nodiscard]] virtual int GetVPosition() const = 0;
    [[nodiscard]] virtual double GetRelativeWidth() const = 0;
    [[nodiscard]] virtual double GetRelativeHeight() const = 0;
    [[nodiscard]] virtual double GetFlex() const = 0;
    [[nodiscard]] virtual Core::IEventProvider& GetChangedEvent() = 0;
    virtual ~ILayoutOptions() = default;
};

} // namespace Vesk::Layout
