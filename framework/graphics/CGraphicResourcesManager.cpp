/*
 * Builds the bitmaps the base class asks for when a cache look-up misses, either from a file or
 * from another cached picture. Masks, scaled copies and colour-with-mask pictures start from
 * GetImage, which re-enters the base's cache and may call LoadImage in turn, so the manager's lock
 * has to be recursive. A null result means failure, and the base keeps it as an empty entry.
 */
#include "framework/graphics/CGraphicResourcesManager.h"

#include "framework/graphics/CDIBBitmap.h"
#include "framework/graphics/ImageFunctions.h"
#include "framework/graphics/SVGRasterizer.h"

#include <memory>

namespace Vesk::Graphics {

ISharedBitmap* CGraphicResourcesManager::LoadMaskBitmap(const Key& key)
{
    bool transparent = false;
    std::unique_ptr<ISharedBitmap> image(GetImage(key.name.c_str(), &transparent, key.scale));
    if (!image)
        return nullptr;
    auto* grey = new CDIBBitmap(image->GetSize(), 1);
    DrawBitmapInto(*image, *grey);
    return grey;
}

ISharedBitmap* CGraphicResourcesManager::LoadAlphaMaskBitmap(const Key& key)
{
    bool transparent = false;
    std::unique_ptr<ISharedBitmap> image(GetImage(key.name.c_str(), &transparent, key.scale));
    // An opaque image has no alpha mask; the null is then remembered under the alpha key.
    if (!image || !transparent)
        return nullptr;
    return CreateAlphaMask(*image);
}

CBitmapContext* CGraphicResourcesManager::ReadImageFile(const char* path, bool& transparent)
{
    return LoadImageFile(path, transparent);
}

ISharedBitmap* CGraphicResourcesManager::LoadImage(const Key& key, bool& transparent)
{
    if (IsSVGName(key.name.c_str())) {
        SVGCacheItem* item = GetSVGItem(key.name.c_str());
        if (!item)
            return nullptr;
        CBitmapContext* context = RasterizeSVG(item->GetConst(), &transparent, key.scale);
        item->Release();
        return context ? new CSharedBitmap(context) : nullptr;
    }
    if (key.scale != 1.0) {
        // For scale 2.0 this asks for (name, 1.0), which re-enters LoadImage on a miss and caches
        // the decoded file, so further scales need no second read.
        std::unique_ptr<ISharedBitmap> base(GetImage(key.name.c_str(), &transparent, 1.0));
        return base ? CreateScaledCopy(*base, key.scale) : nullptr;
    }
    std::string path;
    if (!ResolveFileName(key.name.c_str(), path))
        return nullptr;
    CBitmapContext* context = ReadImageFile(path.c_str(), transparent);
    return context ? new CSharedBitmap(context) : nullptr;
}

ISharedBitmap* CGraphicResourcesManager::LoadMaskedImage(const char* name, const char* maskName, bool& notCacheable,
                                                         bool& transparent, double scale)
{
    notCacheable = false;
    ISharedBitmap* color = GetImage(name, &transparent, scale);
    if (!color)
        return nullptr;
    std::unique_ptr<ISharedBitmap> mask(GetImage(maskName, nullptr, scale));
    if (!mask) {
        // The plain colour share goes back to the caller without becoming the entry of the joined
        // name.
        notCacheable = true;
        return color;
    }
    std::unique_ptr<ISharedBitmap> colorShare(color);
    transparent = true;
    return CombineColorAndMask(*colorShare, *mask);
}

ISharedBitmap* CGraphicResourcesManager::LoadScaledBitmap(const char* name, bool fromMaskCache, double scale)
{
    if (!name || !*name)
        return nullptr;
    // An SVG is rasterised at the wanted scale; other pictures are resized from an entry already
    // cached.
    if (!fromMaskCache && IsSVGName(name))
        return GetImage(name, nullptr, scale);
    return LookUpScaled(fromMaskCache ? GetBitmapCache() : GetImageCache(), name, scale);
}

} // namespace Vesk::Graphics
