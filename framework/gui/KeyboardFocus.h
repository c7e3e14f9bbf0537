#pragma once
// Whether automatic focus may take the keyboard focus in an object's window. Main thread.

namespace Vesk::GUI {

class IObject;

// True when the focused view of the object's window belongs to no framework widget (or the
// object has no window); otherwise that widget's AllowsFocusLoss.
[[nodiscard]] bool CanTakeKeyboardFocus(IObject& object);

} // namespace Vesk::GUI
