/*
 * Counts the new share on the holder first, then wraps the same holder in another bitmap.
 */
#include "framework/graphics/CSharedBitmap.h"

namespace Vesk::Graphics {

ISharedBitmap* CSharedBitmap::Share()
{
    GetHolder()->AddShare();
    return new CSharedBitmap(GetHolder());
}

ISharedBitmap* CSharedBitmap::Share() const
{
    return const_cast<CSharedBitmap*>(this)->Share();
}

} // namespace Vesk::Graphics
