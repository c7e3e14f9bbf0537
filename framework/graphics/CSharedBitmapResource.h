#pragma once

#include "framework/graphics/CImageCopyRoom.h"
#include "framework/graphics/ISharedBitmap.h"
#include "framework/graphics/ISharedImageResource.h"

#include <memory>
#include <string>

namespace Vesk::Graphics {

class IGraphicResourcesManager;

// A drawable resource over a shared bitmap from a resource manager; keeps a copy at the last
// device scale so that high-resolution screens get pixels 1:1. A skin's widgets hold thousands of
// copies, which may be placed in a room of copies; every resource is deleted as usual. Main thread.
class CSharedBitmapResource : public virtual ISharedImageResource {
public:
    // Takes over the bitmap; the manager (may be null) must outlive the resource.
    CSharedBitmapResource(ISharedBitmap* bitmap, bool transparent, IGraphicResourcesManager* manager, const char* name,
                          double factor);
    // A resource over a share that others hold with it (the manager's cache entry, the other
    // resources of the entry), with the manager's name for the picture, which resources of one
    // picture share.
    CSharedBitmapResource(std::shared_ptr<ISharedBitmap> bitmap, bool transparent, IGraphicResourcesManager* manager,
                          std::shared_ptr<const std::string> name, double factor);
    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double opacity) override
    {
        m_opacity = opacity;
        return true;
    }
    Core::C2DSize GetSize() const override;
    ISharedBitmap* CreateScaledBitmap(double scale) override;
    bool IsTransparent() override { return m_transparent; }
    void SetStretched(bool stretched) override { m_stretched = stretched; }
    const void* GetSource() const override { return m_bitmap->GetNativeBitmap(); }
    ISharedImageResource* CreateCopy() const override;
    ISharedImageResource* CreateCopy(CImageCopyRoom& room) const override;
    void SetScale(double scale) { m_scale = scale; }
    void SetFromMaskCache(bool fromMaskCache) { m_fromMaskCache = fromMaskCache; }

    // Each resource comes from CImageCopyRoom, alone or in a room, and goes back to it.
    static void* operator new(std::size_t size) { return CImageCopyRoom::TakeAlone(size); }
    static void* operator new(std::size_t size, CImageCopyRoom& room) { return room.Take(size); }
    static void operator delete(void* resource) noexcept { CImageCopyRoom::Give(resource); }
    static void operator delete(void* resource, CImageCopyRoom& /*room*/) noexcept { CImageCopyRoom::Give(resource); }

private:
    const IBitmap& PickBitmap(IDrawSurface& surface);
    CSharedBitmapResource* CopyState(CSharedBitmapResource* copy) const;

    double m_scale = 1.0;
    std::shared_ptr<ISharedBitmap> m_bitmap;
    double m_factor;
    IGraphicResourcesManager* m_manager;
    std::shared_ptr<const std::string> m_name;
    std::unique_ptr<ISharedBitmap> m_deviceCache;
    double m_opacity = 1.0;
    bool m_transparent;
    bool m_fromMaskCache = false;
    bool m_stretched = false;
};

} // namespace Vesk::Graphics
