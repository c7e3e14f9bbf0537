#pragma once

#include "framework/core/core/C2DSize.h"
#include "framework/graphics/I2DDrawer.h"

namespace Vesk::Graphics {

class CImageCopyRoom;
class ISharedBitmap;

// A drawable image of a fixed size in user units. Draw may change the surface's transformation:
// callers bracket it with SaveState/RestoreState. Main thread.
class ISharedImageResource : public virtual I2DDrawer {
public:
    virtual Core::C2DSize GetSize() const = 0;
    // The resource rendered at GetSize x scale (owned by the caller), or null.
    [[nodiscard]] virtual ISharedBitmap* CreateScaledBitmap(double scale) = 0;
    // Some pixel is not fully opaque.
    virtual bool IsTransparent() = 0;
    virtual void SetStretched(bool stretched) = 0;
    // Identifies the underlying picture: equal non-null sources show the same picture.
    virtual const void* GetSource() const = 0;
    // Another resource over the same picture and at the same size (owned by the caller), with a
    // drawing state of its own: opacity 1, not stretched, nothing cached for a device. Cheaper
    // than asking the manager again: no look-up, no lock beyond a picture's reference count.
    [[nodiscard]] virtual ISharedImageResource* CreateCopy() const = 0;
    // The same, placed in the room where the kind of resource allows (deleted as any other).
    [[nodiscard]] virtual ISharedImageResource* CreateCopy(CImageCopyRoom& room) const = 0;
};

} // namespace Vesk::Graphics
