#pragma once
#include "framework/gui/events/IKeyEvent.h"

namespace Vesk::GUI {

class IKeyEventFilter {
public:
    virtual bool AcceptsKeyEvent(const IKeyEvent& event) = 0;
    virtual ~IKeyEventFilter() = default;
};

} // namespace Vesk::GUI
