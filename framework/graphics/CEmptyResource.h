#pragma once

#include "framework/graphics/ISharedImageResource.h"

namespace Vesk::Graphics {

// The resource of a slot with no picture: 0 x 0, draws and hits nothing. Main thread.
class CEmptyResource : public virtual ISharedImageResource {
public:
    void Draw(IDrawSurface& /*surface*/) override {}
    bool HitTest(const Core::C2DPoint& /*point*/) override { return false; }
    bool SetOpacity(double /*opacity*/) override { return true; }
    Core::C2DSize GetSize() const override { return {}; }
    ISharedBitmap* CreateScaledBitmap(double /*scale*/) override { return nullptr; }
    bool IsTransparent() override { return true; }
    void SetStretched(bool /*stretched*/) override {}
    const void* GetSource() const override { return nullptr; }
    ISharedImageResource* CreateCopy() const override { return new CEmptyResource; }
    ISharedImageResource* CreateCopy(CImageCopyRoom& /*room*/) const override { return CreateCopy(); }
};

} // namespace Vesk::Graphics
