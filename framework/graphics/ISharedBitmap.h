#pragma once

#include "framework/graphics/IBitmap.h"

namespace Vesk::Graphics {

// A bitmap whose holder can be shared: each share is a new object owned by the caller, and the
// memory lives until the last share goes. Shares may be made and deleted on any thread.
class ISharedBitmap : public virtual IBitmap {
public:
    // Any thread.
    [[nodiscard]] virtual ISharedBitmap* Share() = 0;
    // Any thread.
    [[nodiscard]] virtual ISharedBitmap* Share() const = 0;
    // Any thread.
    virtual int GetRefCount() const = 0;
};

} // namespace Vesk::Graphics
