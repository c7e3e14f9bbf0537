#pragma once
#include "framework/gui/events/IMultiTouchEvent.h"

namespace Vesk::GUI {

// Main thread.
class IMultiTouchTarget {
public:
    virtual void OnTouchBegin(const IMultiTouchEvent& event) = 0;
    virtual bool OnTouchMove(const IMultiTouchEvent& event) = 0;
    virtual void OnTouchEnd(const IMultiTouchEvent& event) = 0;
    virtual void OnTouchCancel(const IMultiTouchEvent& event) = 0;
    virtual ~IMultiTouchTarget() = default;
};

} // namespace Vesk::GUI
