#pragma once
#include "framework/gui/IChildCreate.h"
#include "framework/gui/windows/IWindow.h"

namespace Vesk::GUI {

// A window that makes its own native window, owned by the window of the given parent. Main thread.
class ICreatableWindow : public virtual IWindow, public virtual IChildCreate {};

} // namespace Vesk::GUI
