#pragma once

#include "framework/graphics/CGraphicResourcesManagerBase.h"

namespace Vesk::Graphics {

// A resource manager with caches of its own that takes its bitmaps from a target manager (not
// owned, outlives the proxy) and parses SVG files itself. Lock order: the proxy's lock before the
// target's. Any thread (under its lock).
class CGraphicResourcesManagerProxy : public CGraphicResourcesManagerBase {
public:
    explicit CGraphicResourcesManagerProxy(IGraphicResourcesManager& target) : m_target(target) {}
    ~CGraphicResourcesManagerProxy() override;
    void ReleaseResources(bool all) override;
    void TrimToMemoryLimit() override;

protected:
    ISharedBitmap* LoadMaskBitmap(const Key& key) override;
    ISharedBitmap* LoadAlphaMaskBitmap(const Key& key) override;
    ISharedBitmap* LoadImage(const Key& key, bool& transparent) override;
    ISharedBitmap* LoadMaskedImage(const char* name, const char* maskName, bool& notCacheable, bool& transparent,
                                   double scale) override;
    ISharedBitmap* LoadScaledBitmap(const char* name, bool fromMaskCache, double scale) override;
    // The target drops its copy of a refused picture at once (nobody holds it).
    void OnPictureRefused() override { m_target.ReleaseResources(false); }

private:
    IGraphicResourcesManager& m_target;
};

} // namespace Vesk::Graphics
