#include "framework/graphics/CGraphicResourcesManagerBase.h"

#include "framework/core/core/OwnedPtr.h"
#include "framework/core/core/RefCountItem.h"
#include "framework/core/coreutilities/CJoinedText.h"
#include "framework/graphics/CNanoSVGImage.h"
#include "framework/graphics/CSharedBitmapResource.h"
#include "framework/graphics/CSharedSVGResource.h"
#include "framework/graphics/ImageFunctions.h"
#include "framework/graphics/SkinPaths.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Vesk::Graphics {

namespace {

constexpr std::int32_t kLogTypeWarning = 1;

constexpr const char* kAlphaSuffix = ":alpha";
constexpr const char* kMaskSeparator = "<+>";

using SVGItem = Core::RefCountItem<const IConstSVGImage&, Core::OwnedPtr<IConstSVGImage>>;

std::int64_t BytesOf(const ISharedBitmap* bitmap)
{
    if (!bitmap)
        return 0;
    Core::C2DSize const size = bitmap->GetSize();
    return std::int64_t{size.width} * size.height * bitmap->GetBitsPerPixel() / 8;
}

bool IsEmpty(const char* name)
{
    return !name || !*name;
}

} // namespace

std::size_t CGraphicResourcesManagerBase::KeyHash::operator()(const KeyView& key) const
{
    return std::hash<std::string_view>()(key.name) ^ (std::hash<double>()(key.scale) << 1);
}

CGraphicResourcesManagerBase::CGraphicResourcesManagerBase()
{
    m_bitmapCache.max_load_factor(1.0f);
    m_imageCache.max_load_factor(1.0f);
    m_svgCache.max_load_factor(1.0f);
}

CGraphicResourcesManagerBase::~CGraphicResourcesManagerBase()
{
    ReleaseResources(true);
}

bool CGraphicResourcesManagerBase::IsSVGName(const char* name)
{
    if (!name)
        return false;
    const char* dot = std::strrchr(name, '.');
    return dot && std::strcmp(dot, ".svg") == 0;
}

void CGraphicResourcesManagerBase::SetSkinFolder(const char* folder)
{
    std::lock_guard guard(m_lock);
    m_skinFolder = folder ? folder : "";
}

bool CGraphicResourcesManagerBase::ResolveFileName(const char* name, std::string& path)
{
    if (IsEmpty(name))
        return false;
    if (m_skinFolder.empty()) {
        path = name;
        return true;
    }
    return ResolveSkinPath(m_skinFolder, name, path, m_log);
}

void CGraphicResourcesManagerBase::Insert(BitmapCache& cache, KeyView key, ISharedBitmap* bitmap, bool transparent)
{
    ImageEntry entry;
    entry.bitmap.reset(bitmap ? bitmap->Share() : nullptr);
    entry.transparent = transparent;
    m_cachedBytes += BytesOf(entry.bitmap.get());
    cache.insert_or_assign(Key{std::string(key.name), key.scale}, std::move(entry));
}

void CGraphicResourcesManagerBase::SetPictureBytesLimit(std::int64_t bytes)
{
    std::lock_guard guard(m_lock);
    bytes = bytes > 0 ? bytes : 0;
    if (bytes == m_pictureBytesLimit)
        return;
    m_pictureBytesLimit = bytes;
    m_pictureRefusalLogged = false;
    // What the old cap refused (and what failed) is looked for again.
    for (BitmapCache* cache : {&m_bitmapCache, &m_imageCache})
        std::erase_if(*cache, [](const auto& entry) { return !entry.second.bitmap; });
}

ISharedBitmap* CGraphicResourcesManagerBase::AdmitPicture(KeyView key, ISharedBitmap* bitmap)
{
    if (bitmap == nullptr || m_pictureBytesLimit == 0 || m_cachedBytes + BytesOf(bitmap) <= m_pictureBytesLimit)
        return bitmap;
    delete bitmap;
    if (m_log != nullptr && !m_pictureRefusalLogged)
        m_log->Log(kLogTypeWarning,
                   (std::string(key.name) + ": picture refused, the skin's pictures would take more than " +
                    std::to_string(m_pictureBytesLimit >> 20) + " MiB of decoded pixels")
                       .c_str(),
                   0);
    m_pictureRefusalLogged = true;
    OnPictureRefused();
    return nullptr;
}

template <class Loader>
ISharedBitmap* CGraphicResourcesManagerBase::LookUp(BitmapCache& cache, KeyView key, bool* transparent, Loader load)
{
    if (key.name.empty())
        return nullptr;
    if (transparent)
        *transparent = false;
    auto found = cache.find(key);
    if (found != cache.end()) {
        if (transparent)
            *transparent = found->second.transparent;
        return found->second.bitmap ? found->second.bitmap->Share() : nullptr;
    }
    bool notCacheable = false;
    bool loadedTransparent = false;
    // A refused picture stays in the cache as nothing, so that its name is not decoded again.
    ISharedBitmap* bitmap = AdmitPicture(key, load(notCacheable, loadedTransparent));
    if (!notCacheable)
        Insert(cache, key, bitmap, loadedTransparent);
    if (transparent)
        *transparent = loadedTransparent;
    return bitmap;
}

ISharedBitmap* CGraphicResourcesManagerBase::GetMaskBitmap(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    return FindMaskBitmap(name, scale);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetAlphaMaskBitmap(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    return FindAlphaMaskBitmap(name, scale);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetImage(const char* name, bool* transparent, double scale)
{
    std::lock_guard guard(m_lock);
    return FindImage(name, transparent, scale);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetMaskedImage(const char* name, const char* maskName, bool* transparent,
                                                            double scale)
{
    std::lock_guard guard(m_lock);
    return FindMaskedImage(name, maskName, transparent, scale);
}

ISharedBitmap* CGraphicResourcesManagerBase::FindMaskBitmap(const char* name, double scale)
{
    KeyView const key{name ? name : "", scale};
    return LookUp(m_bitmapCache, key, nullptr, [&](bool&, bool&) { return LoadMaskBitmap(Key{std::string(key.name), scale}); });
}

ISharedBitmap* CGraphicResourcesManagerBase::FindAlphaMaskBitmap(const char* name, double scale)
{
    if (IsEmpty(name))
        return nullptr;
    const CoreUtilities::CJoinedText joined{name, kAlphaSuffix};
    KeyView const key{joined.view(), scale};
    return LookUp(m_bitmapCache, key, nullptr, [&](bool&, bool&) { return LoadAlphaMaskBitmap(Key{name, scale}); });
}

ISharedBitmap* CGraphicResourcesManagerBase::FindImage(const char* name, bool* transparent, double scale)
{
    KeyView const key{name ? name : "", scale};
    return LookUp(m_imageCache, key, transparent, [&](bool&, bool& t) {
        return LoadImage(Key{std::string(key.name), scale}, t);
    });
}

ISharedBitmap* CGraphicResourcesManagerBase::FindMaskedImage(const char* name, const char* maskName, bool* transparent,
                                                             double scale)
{
    if (IsEmpty(maskName))
        return FindImage(name, transparent, scale);
    if (IsEmpty(name))
        return nullptr;
    const CoreUtilities::CJoinedText joined{name, kMaskSeparator, maskName};
    KeyView const key{joined.view(), scale};
    return LookUp(m_imageCache, key, transparent,
                  [&](bool& notCacheable, bool& t) { return LoadMaskedImage(name, maskName, notCacheable, t, scale); });
}

std::shared_ptr<const std::string> CGraphicResourcesManagerBase::ShareName(std::string_view name)
{
    // An image and its mouse mask, and widgets in a row, are made of one picture.
    if (m_lastName != nullptr && *m_lastName == name)
        return m_lastName;
    m_lastName = FindSharedName(name);
    return m_lastName;
}

std::shared_ptr<const std::string> CGraphicResourcesManagerBase::FindSharedName(std::string_view name)
{
    if (const auto known = m_resourceNames.find(name); known != m_resourceNames.end())
        return known->second;
    auto shared = std::make_shared<const std::string>(name);
    m_resourceNames.emplace(std::string(name), shared);
    return shared;
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateBitmapResource(ISharedBitmap* bitmap, bool transparent,
                                                                         const char* name, double bitmapScale, double factor,
                                                                         bool fromMaskCache)
{
    if (!bitmap)
        return nullptr;
    auto* resource = new CSharedBitmapResource(bitmap, transparent, this, ShareName(name), factor);
    resource->SetScale(bitmapScale);
    resource->SetFromMaskCache(fromMaskCache);
    return resource;
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateMaskResource(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    bool const svgHighRes = scale > 1 && IsSVGName(name);
    double const bitmapScale = svgHighRes ? scale : 1.0;
    return CreateBitmapResource(FindMaskBitmap(name, bitmapScale), false, name ? name : "", bitmapScale, svgHighRes ? 1.0 : scale,
                                true);
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateAlphaMaskResource(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    bool const svgHighRes = scale > 1 && IsSVGName(name);
    double const bitmapScale = svgHighRes ? scale : 1.0;
    return CreateBitmapResource(FindAlphaMaskBitmap(name, bitmapScale), false, name ? name : "", bitmapScale,
                                svgHighRes ? 1.0 : scale, true);
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateImageResource(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    if (IsSVGName(name)) {
        SVGCacheItem* item = GetSVGItem(name);
        return item ? new CSharedSVGResource(item, this, name, scale) : nullptr;
    }
    bool transparent = false;
    ISharedBitmap* bitmap = FindImage(name, &transparent, 1.0);
    return CreateBitmapResource(bitmap, transparent, name ? name : "", 1.0, scale, false);
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateMaskedImageResource(const char* name, const char* maskName,
                                                                              double scale)
{
    if (IsEmpty(maskName))
        return CreateImageResource(name, scale);
    std::lock_guard guard(m_lock);
    bool const svgHighRes = scale > 1 && IsSVGName(name);
    double const bitmapScale = svgHighRes ? scale : 1.0;
    bool transparent = false;
    ISharedBitmap* bitmap = FindMaskedImage(name, maskName, &transparent, bitmapScale);
    const CoreUtilities::CJoinedText resourceName{name ? name : "", kMaskSeparator, maskName};
    return CreateBitmapResource(bitmap, transparent, resourceName.c_str(), bitmapScale, svgHighRes ? 1.0 : scale, false);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetScaledBitmap(const char* name, bool fromMaskCache, double scale)
{
    std::lock_guard guard(m_lock);
    return LoadScaledBitmap(name, fromMaskCache, scale);
}

ISharedBitmap* CGraphicResourcesManagerBase::LookUpScaled(BitmapCache& cache, const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    if (IsEmpty(name))
        return nullptr;
    KeyView const key{name, scale};
    auto found = cache.find(key);
    if (scale == 1.0 || found != cache.end()) {
        if (found == cache.end() || !found->second.bitmap)
            return nullptr;
        return found->second.bitmap->Share();
    }
    auto base = cache.find(KeyView{name, 1.0});
    if (base == cache.end() || !base->second.bitmap)
        return nullptr;
    ISharedBitmap* copy = AdmitPicture(key, CreateScaledCopy(*base->second.bitmap, scale));
    Insert(cache, key, copy, base->second.transparent);
    return copy;
}

SVGCacheItem* CGraphicResourcesManagerBase::GetSVGItem(const char* name)
{
    std::lock_guard guard(m_lock);
    std::string_view const key = name ? name : "";
    auto found = m_svgCache.find(key);
    if (found != m_svgCache.end()) {
        found->second->AddRef();
        return found->second;
    }
    IConstSVGImage* image = LoadSVG(name);
    if (!image)
        return nullptr;
    auto* item = new SVGItem(image);
    if (!key.empty()) {
        m_svgCache.emplace(std::string(key), item);
        item->AddRef();
    }
    return item;
}

IConstSVGImage* CGraphicResourcesManagerBase::LoadSVG(const char* name)
{
    std::string path;
    if (!ResolveFileName(name, path))
        return nullptr;
    return CNanoSVGImage::LoadFromFile(path.c_str());
}

void CGraphicResourcesManagerBase::ReleaseUnused(BitmapCache& cache)
{
    for (auto entry = cache.begin(); entry != cache.end();) {
        if (entry->second.bitmap && entry->second.bitmap->GetRefCount() == 1) {
            m_cachedBytes -= BytesOf(entry->second.bitmap.get());
            entry = cache.erase(entry);
        } else {
            ++entry;
        }
    }
}

void CGraphicResourcesManagerBase::ReleaseResources(bool all)
{
    std::lock_guard guard(m_lock);
    if (all) {
        m_bitmapCache.clear();
        m_imageCache.clear();
        m_cachedBytes = 0;
        for (auto& [name, item] : m_svgCache)
            item->Release();
        m_svgCache.clear();
        m_lastName.reset();
        m_resourceNames.clear();
        return;
    }
    ReleaseUnused(m_bitmapCache);
    ReleaseUnused(m_imageCache);
    m_lastName.reset();
    std::erase_if(m_resourceNames, [](const auto& entry) { return entry.second.use_count() == 1; });
    for (auto item = m_svgCache.begin(); item != m_svgCache.end();) {
        if (item->second->GetCount() == 1) {
            item->second->Release();
            item = m_svgCache.erase(item);
        } else {
            ++item;
        }
    }
}

void CGraphicResourcesManagerBase::TrimToMemoryLimit()
{
    std::lock_guard guard(m_lock);
    if (m_memoryLimit < m_cachedBytes)
        ReleaseResources(false);
}

void CGraphicResourcesManagerBase::SetMemoryLimit(std::int64_t bytes)
{
    std::lock_guard guard(m_lock);
    m_memoryLimit = bytes;
}

} // namespace Vesk::Graphics
