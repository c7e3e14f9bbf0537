#pragma once
// Paints a window's view tree into its backing image: the union of the views' damaged rectangles
// is repainted, every shown view that meets it drawing itself back to front, clipped to its
// bounds and the damage. Main thread.
#include "framework/gui/native/CNativeView.h"

namespace Vesk::GUI::Native {

// The damage of the whole tree in window coordinates (points, top-left origin); empty when none.
[[nodiscard]] NativeRect CollectDamage(const CNativeView& root);
// Repaints that rectangle (window coordinates, top-left origin) and clears the tree's damage.
void PaintViewTree(CNativeView& root, Graphics::CBitmapContext& backing, double scale, const NativeRect& area);

} // namespace Vesk::GUI::Native
