/*
 * Each share points to one record and counts itself there; the last one deleted takes the record
 * and its bitmap along.
 */
#include "framework/graphics/CSharedBitmapProxy.h"

namespace Vesk::Graphics {

CSharedBitmapProxy::CSharedBitmapProxy(ISharedBitmap* bitmap) : m_record(new Record)
{
    m_record->bitmap.reset(bitmap);
}

CSharedBitmapProxy::~CSharedBitmapProxy()
{
    --m_record->count;
    // The event lives in the record, so it is notified before the delete.
    m_record->changed.Notify();
    if (m_record->count == 0)
        delete m_record;
}

ISharedBitmap* CSharedBitmapProxy::Share()
{
    ++m_record->count;
    m_record->changed.Notify();
    return new CSharedBitmapProxy(m_record);
}

ISharedBitmap* CSharedBitmapProxy::Share() const
{
    return const_cast<CSharedBitmapProxy*>(this)->Share();
}

} // namespace Vesk::Graphics
