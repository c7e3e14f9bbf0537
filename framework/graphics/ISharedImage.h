#pragma once

#include "framework/graphics/IImage.h"

namespace Vesk::Graphics {

// An image whose holder can be shared; each share is a new object owned by the caller.
class ISharedImage : public virtual IImage {
public:
    // Any thread.
    [[nodiscard]] virtual ISharedImage* Share() = 0;
    // Any thread.
    [[nodiscard]] virtual ISharedImage* Share() const = 0;
    // Any thread.
    virtual int GetRefCount() const = 0;
};

} // namespace Vesk::Graphics
