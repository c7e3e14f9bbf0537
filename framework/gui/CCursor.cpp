/*
 * Lets several cursor objects share one native cursor through a counted record. Clone adds to the
 * count, and the last object to drop the record releases the native cursor.
 */
#include "framework/gui/CCursor.h"
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI {

CCursor::CCursor(Native::CNativeCursor* cursor) : m_record(new CRecord{cursor, true}) {}

CCursor::~CCursor()
{
    Drop(m_record);
}

void CCursor::Drop(CRecord* record)
{
    // The count before the drop is compared, so only the last holder goes on.
    if (!record || record->count.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    if (record->release && record->cursor)
        record->cursor->Release();
    delete record;
}

const Native::CNativeCursor* CCursor::GetNativeCursor() const
{
    return m_record ? m_record->cursor : nullptr;
}

Native::CNativeCursor* CCursor::GetNativeCursor()
{
    return m_record ? m_record->cursor : nullptr;
}

ICursor* CCursor::Clone()
{
    if (!m_record)
        return new CCursor(static_cast<Native::CNativeCursor*>(nullptr));
    m_record->count.fetch_add(1, std::memory_order_acq_rel);
    return new CCursor(m_record);
}

ICursor* CCursor::Clone() const
{
    return const_cast<CCursor*>(this)->Clone();
}

void CCursor::SetNativeCursor(Native::CNativeCursor* cursor)
{
    // Clones keep the old record and its cursor. This may release the current cursor, so passing
    // that same one again needs a further retain.
    Drop(m_record);
    m_record = new CRecord{cursor, true};
}

ICursor* CreateSystemCursor(int kind)
{
    Native::CNativeCursor* cursor = GetStandardCursor(kind);
    return cursor ? new CCursor(cursor) : nullptr;
}

} // namespace Vesk::GUI
