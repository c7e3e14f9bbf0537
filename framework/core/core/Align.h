#pragma once
// Alignments stored as int by layouts and text placement: 0 start, 1 centre, 2 end.
namespace Vesk::Core::Align {

enum EHAlign : int { kLeft = 0, kHCenter = 1, kRight = 2 };
enum EVAlign : int { kTop = 0, kVCenter = 1, kBottom = 2 };

} // namespace Vesk::Core::Align
