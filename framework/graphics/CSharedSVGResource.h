#pragma once

#include "framework/graphics/CGraphicResourcesManagerBase.h"
#include "framework/graphics/ISharedImageResource.h"

#include <memory>
#include <string>

namespace Vesk::Graphics {

// A drawable resource over a parsed SVG image from a manager's cache, drawn as vectors at any
// scale; its size is fixed at construction. Main thread.
class CSharedSVGResource : public virtual ISharedImageResource {
public:
    // Takes over one reference on the item; the manager (may be null) must outlive the resource.
    CSharedSVGResource(SVGCacheItem* item, IGraphicResourcesManager* manager, const char* name, double scale);
    ~CSharedSVGResource() override;
    CSharedSVGResource(const CSharedSVGResource&) = delete;
    CSharedSVGResource& operator=(const CSharedSVGResource&) = delete;

    void Draw(IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool SetOpacity(double /*opacity*/) override { return false; }
    Core::C2DSize GetSize() const override { return m_size; }
    ISharedBitmap* CreateScaledBitmap(double scale) override;
    bool IsTransparent() override;
    void SetStretched(bool /*stretched*/) override {}
    const void* GetSource() const override { return &m_item->GetConst(); }
    ISharedImageResource* CreateCopy() const override;
    ISharedImageResource* CreateCopy(CImageCopyRoom& /*room*/) const override { return CreateCopy(); }

private:
    void MakeHitBitmap();

    SVGCacheItem* m_item;
    double m_scale;
    Core::C2DSize m_size;
    bool m_transparent = true;
    std::unique_ptr<ISharedBitmap> m_hitBitmap;
    bool m_hitBitmapMade = false;
    IGraphicResourcesManager* m_manager;
    std::string m_name;
};

} // namespace Vesk::Graphics
