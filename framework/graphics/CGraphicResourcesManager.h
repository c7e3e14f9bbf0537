#pragma once

#include "framework/graphics/CGraphicResourcesManagerBase.h"

namespace Vesk::Graphics {

// The resource manager that loads from files. Any thread (under its lock).
class CGraphicResourcesManager : public CGraphicResourcesManagerBase {
public:
    CGraphicResourcesManager() = default;
    ~CGraphicResourcesManager() override { ReleaseResources(true); }

protected:
    ISharedBitmap* LoadMaskBitmap(const Key& key) override;
    ISharedBitmap* LoadAlphaMaskBitmap(const Key& key) override;
    ISharedBitmap* LoadImage(const Key& key, bool& transparent) override;
    ISharedBitmap* LoadMaskedImage(const char* name, const char* maskName, bool& notCacheable, bool& transparent,
                                   double scale) override;
    ISharedBitmap* LoadScaledBitmap(const char* name, bool fromMaskCache, double scale) override;
    // Reads an image file (PNG or SVG by its extension); a hook for tests that count reads.
    virtual CBitmapContext* ReadImageFile(const char* path, bool& transparent);
};

} // namespace Vesk::Graphics
