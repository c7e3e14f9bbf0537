#pragma once

#include "framework/graphics/CBitmap.h"
#include "framework/graphics/ISharedBitmap.h"

namespace Vesk::Graphics {

// A context bitmap whose holder can be shared. Shares may be made and deleted on any thread.
class CSharedBitmap : public CBitmap, public virtual ISharedBitmap {
public:
    explicit CSharedBitmap(CBitmapContext* context) : CBitmap(context) {}
    ISharedBitmap* Share() override;
    ISharedBitmap* Share() const override;
    int GetRefCount() const override { return GetHolder()->GetCount(); }

private:
    explicit CSharedBitmap(CSharedCGObject<CBitmapContext>* holder) : CBitmap(holder) {}
};

} // namespace Vesk::Graphics
