#pragma once

namespace Vesk::GUI {

// A drag-and-drop operation; sets of allowed operations are the bitwise or of these.
using DragDropOperation = int;

namespace DragDrop {
constexpr DragDropOperation kNone = 0;
constexpr DragDropOperation kCopy = 1;
constexpr DragDropOperation kMove = 2;
constexpr DragDropOperation kLink = 4;
} // namespace DragDrop

} // namespace Vesk::GUI
