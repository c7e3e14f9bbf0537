#pragma once
// Finding the light widget under a point: a depth-first walk from the root with the point in the
// root's parent coordinates, topmost children first, entering a child only when it is visible on
// screen and the point lies strictly inside its rectangle (its left and top edges stay with the
// parent). Disabled or insensitive widgets are skipped, their children are still searched.
// Main thread.
#include "framework/core/core/C2DPoint.h"

namespace Vesk::GUI {

class IDragDropSource;
class IDragDropTarget;
class CLightWidget;
class ILightWidget;

// The widget that takes the mouse at the point: enabled, mouse sensitive and hit; null for none.
[[nodiscard]] ILightWidget* FindMouseTarget(ILightWidget& root, const Core::C2DPoint& point);
// The same for a root known to be a CLightWidget (no cast per search).
[[nodiscard]] ILightWidget* FindMouseTarget(CLightWidget& root, const Core::C2DPoint& point);
// The same, of the widgets that also accept the focus.
[[nodiscard]] ILightWidget* FindFocusTarget(ILightWidget& root, const Core::C2DPoint& point);
// The enabled widget with a drag source at the point, and the source; null for none.
[[nodiscard]] ILightWidget* FindDragSourceAt(ILightWidget& root, const Core::C2DPoint& point, IDragDropSource*& source);
[[nodiscard]] ILightWidget* FindDropTargetAt(ILightWidget& root, const Core::C2DPoint& point, IDragDropTarget*& target);
// Whether widget is subtree or one of its descendants (false for a null widget).
[[nodiscard]] bool IsInSubtree(ILightWidget* widget, ILightWidget* subtree);
// Whether a visible widget of the tree is enabled and mouse sensitive.
[[nodiscard]] bool HasMouseSensitiveWidget(ILightWidget& root);

} // namespace Vesk::GUI
