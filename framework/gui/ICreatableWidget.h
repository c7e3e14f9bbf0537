#pragma once
#include "framework/gui/IChildCreate.h"
#include "framework/gui/IWidget.h"

namespace Vesk::GUI {

// A widget that creates its own native view. Main thread.
class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

} // namespace Vesk::GUI
