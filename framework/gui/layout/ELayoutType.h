#pragma once

namespace Vesk::Layout {

// How a group arranges its children: a row, a column or a stack of layers on the whole area.
enum ELayoutType : int { kHorizontal = 0, kVertical = 1, kStack = 2 };

} // namespace Vesk::Layout
