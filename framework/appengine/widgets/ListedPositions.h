#pragma once
// How many positions of a parameter a list may show. A skin sets the positions count of a
// continuous parameter freely, so lists that make one item per position stop at this cap: a
// parameter with more positions gets no list, as one without positions.
namespace Vesk::DataModel::GUIWidgets {

constexpr int kMaxListedPositions = 4096;

} // namespace Vesk::DataModel::GUIWidgets
