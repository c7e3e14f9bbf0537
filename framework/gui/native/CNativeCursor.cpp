/*
 * Counts references atomically, deletes the cursor with the last one, and maps its shape to a
 * glyph number of the X cursor font.
 */
#include "framework/gui/native/CNativeCursor.h"

namespace Vesk::GUI::Native {

CNativeCursor* CNativeCursor::Create(ECursorShape shape)
{
    return new CNativeCursor(shape);
}

void CNativeCursor::Retain()
{
    m_count.fetch_add(1, std::memory_order_acq_rel);
}

void CNativeCursor::Release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference;
    // the ordering makes other threads' earlier writes visible before the delete.
    if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

unsigned CNativeCursor::GetX11FontShape() const
{
    // Glyphs of the X cursor font.
    switch (m_shape) {
    case ECursorShape::PointingHand: return 60;       // hand2
    case ECursorShape::Crosshair: return 34;          // crosshair
    case ECursorShape::ResizeUp: return 138;          // top_side
    case ECursorShape::ResizeLeftRight: return 108;   // sb_h_double_arrow
    case ECursorShape::ResizeUpDown: return 116;      // sb_v_double_arrow
    // 0 is a real glyph here, not a sign of failure.
    case ECursorShape::OperationNotAllowed: return 0; // X_cursor
    case ECursorShape::IBeam: return 152;             // xterm
    case ECursorShape::OpenHand: return 58;           // hand1
    case ECursorShape::Arrow:
    default: return 68; // left_ptr
    }
}

} // namespace Vesk::GUI::Native
