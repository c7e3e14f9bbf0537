/*
 * Makes shares as new wrappers on one holder, whose count rises before the wrapper is made.
 */
#include "framework/graphics/CSharedImage.h"

namespace Vesk::Graphics {

ISharedImage* CSharedImage::Share()
{
    GetHolder()->AddShare();
    return new CSharedImage(GetHolder());
}

ISharedImage* CSharedImage::Share() const
{
    return const_cast<CSharedImage*>(this)->Share();
}

} // namespace Vesk::Graphics
