/*
 * Creates the bitmap's context and replaces it when the size changes, remembering the depth apart
 * from the context.
 */
#include "framework/graphics/CDIBBitmap.h"

namespace Vesk::Graphics {

CDIBBitmap::CDIBBitmap(const Core::C2DSize& size, int bitsPerPixel)
    : CSharedBitmap(static_cast<CBitmapContext*>(nullptr)), m_bitsPerPixel(bitsPerPixel)
{
    SetNativeBitmap(CBitmapContext::Create(size.width, size.height, bitsPerPixel));
}

int CDIBBitmap::GetBitsPerPixel() const
{
    // The depth last read outlives the context: a 32-bit bitmap set to 0 x 0 and then to 10 x 10
    // asks for 32 bits again.
    if (CBitmapContext* context = GetNativeBitmap())
        m_bitsPerPixel = context->GetBitsPerPixel();
    return m_bitsPerPixel;
}

void CDIBBitmap::SetSize(const Core::C2DSize& size)
{
    if (!size.Differs(GetSize()))
        return;
    if (size.width <= 0 || size.height <= 0) {
        SetNativeBitmap(nullptr);
        return;
    }
    SetNativeBitmap(CBitmapContext::Create(size.width, size.height, GetBitsPerPixel()));
}

} // namespace Vesk::Graphics
