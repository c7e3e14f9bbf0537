#pragma once

#include "framework/graphics/CBitmap.h"

namespace Vesk::Graphics {

// Wraps a bitmap context made elsewhere, without sharing.
class CBitmapAdapter : public CBitmap {
public:
    explicit CBitmapAdapter(CBitmapContext* context) : CBitmap(context) {}
    // Takes the context out: the adapter keeps none and releases nothing; the caller owns it.
    [[nodiscard]] virtual CBitmapContext* DetachNativeBitmap() { return GetHolder()->DetachObject(); }
    // The context survives the adapter.
    void Disown() { GetHolder()->SetOwns(false); }
};

} // namespace Vesk::Graphics
