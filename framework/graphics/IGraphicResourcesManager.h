#pragma once

#include "framework/core/system/ILock.h"

#include <cstdint>

namespace Vesk::Graphics {

class ISharedBitmap;
class ISharedImageResource;

// Turns picture names into shared bitmaps and drawable resources, loading each file once per
// scale. Every bitmap and resource returned is new and owned by the caller; null means not
// available. Any thread: every operation runs under the manager's recursive lock.
class IGraphicResourcesManager : public virtual Core::ILock {
public:
    // An 8-bit grey rendition of the image.
    [[nodiscard]] virtual ISharedBitmap* GetMaskBitmap(const char* name, double scale) = 0;
    // An 8-bit image of the alpha channel; null for an image without transparency.
    [[nodiscard]] virtual ISharedBitmap* GetAlphaMaskBitmap(const char* name, double scale) = 0;
    [[nodiscard]] virtual ISharedBitmap* GetImage(const char* name, bool* transparent, double scale) = 0;
    // The image with its alpha from the mask's grey levels; GetImage for an empty mask name.
    [[nodiscard]] virtual ISharedBitmap* GetMaskedImage(const char* name, const char* maskName, bool* transparent,
                                                        double scale) = 0;
    [[nodiscard]] virtual ISharedImageResource* CreateMaskResource(const char* name, double scale) = 0;
    [[nodiscard]] virtual ISharedImageResource* CreateAlphaMaskResource(const char* name, double scale) = 0;
    [[nodiscard]] virtual ISharedImageResource* CreateImageResource(const char* name, double scale) = 0;
    [[nodiscard]] virtual ISharedImageResource* CreateMaskedImageResource(const char* name, const char* maskName,
                                                                          double scale) = 0;
    // A cached copy at another scale of a bitmap cached at scale 1.0.
    [[nodiscard]] virtual ISharedBitmap* GetScaledBitmap(const char* name, bool fromMaskCache, double scale) = 0;
    // Drops every entry (all) or the entries nobody else holds.
    virtual void ReleaseResources(bool all) = 0;
    virtual void TrimToMemoryLimit() = 0;
    virtual void SetMemoryLimit(std::int64_t bytes) = 0;
};

} // namespace Vesk::Graphics
