/*
 * Keeps decoded bitmaps in two maps, one for masks and one for images, and parsed SVGs in a third,
 * and answers requests from them. A bitmap request goes from a Get or Create operation to a Find
 * helper, then to the recent look-ups (for names without a separate mask), the map and at last a
 * Load hook, whose result is checked against the pixel cap before it is stored. Get operations
 * hand out a share of the bitmap, while Create operations put the entry's shared pointer in a
 * resource. Recent look-ups point straight at map entries, so they must be cleared before entries
 * are erased.
 */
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

// Plain masks and alpha masks live in the same map, and the suffix keeps their keys apart: "a.png"
// and "a.png:alpha".
constexpr const char* kAlphaSuffix = ":alpha";
constexpr const char* kMaskSeparator = "<+>";

using SVGItem = Core::RefCountItem<const IConstSVGImage&, Core::OwnedPtr<IConstSVGImage>>;

std::int64_t BytesOf(const ISharedBitmap* bitmap)
{
    if (!bitmap)
        return 0;
    Core::C2DSize const size = bitmap->GetSize();
    // The width is widened first so that the whole product is computed in 64 bits. A 100 x 50
    // bitmap at 32 bits per pixel counts as 20000 bytes.
    return std::int64_t{size.width} * size.height * bitmap->GetBitsPerPixel() / 8;
}

bool IsEmpty(const char* name)
{
    return !name || !*name;
}

// Whether key is the name followed by the suffix.
bool IsKeyOf(const std::string& key, const char* name, const char* suffix)
{
    const std::size_t length = std::strlen(name);
    const std::size_t suffixLength = std::strlen(suffix);
    // The length test comes first and keeps both comparisons inside the key. For "a.png" and
    // ":alpha" the key must have 5 + 6 = 11 characters.
    return key.size() == length + suffixLength && std::memcmp(key.data(), name, length) == 0 &&
           std::memcmp(key.data() + length, suffix, suffixLength) == 0;
}

// Where the recent look-up of a name text (and a kind of entry, told by its suffix) is kept.
std::size_t RecentSlot(const char* name, const char* suffix)
{
    const auto address = reinterpret_cast<std::uintptr_t>(name);
    // FindNamed reduces this modulo 64. The constant's low six bits are not zero, so one name text
    // gets different slots for its plain and its alpha look-ups.
    return static_cast<std::size_t>((address >> 3) ^ (address >> 11) ^ (*suffix != '\0' ? 0x9E37u : 0u));
}

} // namespace

std::size_t CGraphicResourcesManagerBase::KeyHash::operator()(const KeyView& key) const
{
    // Key hashes through this same function, so a KeyView finds the entry stored under an equal
    // Key.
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
    // In a destructor this call runs this class's own version, not an override. It is needed for
    // the SVG map, which holds raw pointers whose references have to be released by hand.
    ReleaseResources(true);
}

bool CGraphicResourcesManagerBase::IsSVGName(const char* name)
{
    if (!name)
        return false;
    const char* dot = std::strrchr(name, '.');
    // Only the last dot counts and case matters: "a.svg" matches, while "a.SVG" and "a.svg.png" do
    // not.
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
    // Without a skin folder the name itself is the path, with no check on where it leads.
    if (m_skinFolder.empty()) {
        path = name;
        return true;
    }
    return ResolveSkinPath(m_skinFolder, name, path, m_log);
}

const CGraphicResourcesManagerBase::BitmapCache::value_type&
CGraphicResourcesManagerBase::Insert(BitmapCache& cache, KeyView key, ISharedBitmap* bitmap, bool transparent)
{
    ImageEntry entry;
    entry.bitmap.reset(bitmap);
    entry.transparent = transparent;
    // Nothing is subtracted for an entry that gets replaced, so a key may be inserted only after a
    // look-up has missed it. A null bitmap adds 0.
    m_cachedBytes += BytesOf(bitmap);
    // The returned reference outlives later insertions, since an unordered_map does not move its
    // elements when it rehashes. The recent look-ups depend on that.
    return *cache.insert_or_assign(Key{std::string(key.name), key.scale}, std::move(entry)).first;
}

void CGraphicResourcesManagerBase::SetPictureBytesLimit(std::int64_t bytes)
{
    std::lock_guard guard(m_lock);
    bytes = bytes > 0 ? bytes : 0;
    // Setting the same cap again keeps the remembered refusals and does not re-arm the warning.
    if (bytes == m_pictureBytesLimit)
        return;
    m_pictureBytesLimit = bytes;
    m_pictureRefusalLogged = false;
    // What the old cap refused (and what failed) is looked for again.
    ForgetRecent();
    // Empty entries count no bytes, so the total stays right. Pictures already cached stay even if
    // a lower cap is now exceeded; the cap is applied when a picture is added.
    for (BitmapCache* cache : {&m_bitmapCache, &m_imageCache})
        std::erase_if(*cache, [](const auto& entry) { return !entry.second.bitmap; });
}

ISharedBitmap* CGraphicResourcesManagerBase::AdmitPicture(KeyView key, ISharedBitmap* bitmap)
{
    // A picture that exactly fills the cap is still admitted. With a cap of 1000000 and 990000
    // bytes cached, one of 10000 bytes fits and one of 20000 is refused.
    if (bitmap == nullptr || m_pictureBytesLimit == 0 || m_cachedBytes + BytesOf(bitmap) <= m_pictureBytesLimit)
        return bitmap;
    delete bitmap;
    if (m_log != nullptr && !m_pictureRefusalLogged)
        m_log->Log(kLogTypeWarning,
                   (std::string(key.name) + ": picture refused, the skin's pictures would take more than " +
                    std::to_string(m_pictureBytesLimit >> 20) + " MiB of decoded pixels")
                       .c_str(),
                   0);
    // Set even when there is no log, so a log attached later hears of no refusal until the cap
    // changes.
    m_pictureRefusalLogged = true;
    OnPictureRefused();
    return nullptr;
}

template <class Loader>
CGraphicResourcesManagerBase::SFound CGraphicResourcesManagerBase::Find(BitmapCache& cache, KeyView key, Loader load)
{
    if (key.name.empty())
        return {};
    auto found = cache.find(key);
    // An entry without a bitmap is a hit too: an earlier failure or refusal is answered here
    // without calling the loader.
    if (found != cache.end())
        return {&*found, nullptr, found->second.transparent};
    bool notCacheable = false;
    bool loadedTransparent = false;
    // A refused picture stays in the cache as nothing, so that its name is not decoded again.
    ISharedBitmap* bitmap = AdmitPicture(key, load(notCacheable, loadedTransparent));
    // The caller now owns this bitmap through the result, which must go to ShareFound or
    // CreateBitmapResource exactly once.
    if (notCacheable)
        return {nullptr, bitmap, loadedTransparent};
    // The loader may have added other entries to this same map, so the insertion looks for its
    // place anew instead of using the earlier iterator.
    return {&Insert(cache, key, bitmap, loadedTransparent), nullptr, loadedTransparent};
}

ISharedBitmap* CGraphicResourcesManagerBase::ShareFound(const SFound& found, bool* transparent)
{
    // Written for an empty result as well, so the caller reads false when nothing was found.
    if (transparent)
        *transparent = found.transparent;
    // An uncached bitmap already belongs to this request and is handed over as it is; a cached one
    // needs a share of its own.
    if (found.uncached)
        return found.uncached;
    return found.entry && found.entry->second.bitmap ? found.entry->second.bitmap->Share() : nullptr;
}

template <class Loader>
CGraphicResourcesManagerBase::SFound CGraphicResourcesManagerBase::FindNamed(BitmapCache& cache, const char* name,
                                                                             const char* suffix, double scale, Loader load)
{
    if (IsEmpty(name))
        return {};
    SRecent& recent = m_recent[RecentSlot(name, suffix) % kRecentLookUps];
    // The stored name pointer is compared but not read through. A buffer may since have been
    // refilled with other text at the same address, so the characters are checked against the
    // entry's key as well. A matching cache pointer also means that the entry pointer is set,
    // because the two are stored together.
    if (recent.cache == &cache && recent.name == name && recent.entry->first.scale == scale &&
        IsKeyOf(recent.entry->first.name, name, suffix))
        return {recent.entry, nullptr, recent.entry->second.transparent};
    const CoreUtilities::CJoinedText joined{name, suffix};
    const SFound found = Find(cache, KeyView{joined.view(), scale}, load);
    // Entries without a bitmap are remembered too, so repeated requests for a failed name also
    // take the short way.
    if (found.entry)
        recent = {&cache, name, found.entry};
    return found;
}

ISharedBitmap* CGraphicResourcesManagerBase::GetMaskBitmap(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    // The lock must cover both steps: the result points into the map, and a release on another
    // thread could erase the entry before it is shared.
    return ShareFound(FindMaskBitmap(name, scale), nullptr);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetAlphaMaskBitmap(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    return ShareFound(FindAlphaMaskBitmap(name, scale), nullptr);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetImage(const char* name, bool* transparent, double scale)
{
    std::lock_guard guard(m_lock);
    return ShareFound(FindImage(name, scale), transparent);
}

ISharedBitmap* CGraphicResourcesManagerBase::GetMaskedImage(const char* name, const char* maskName, bool* transparent,
                                                            double scale)
{
    std::lock_guard guard(m_lock);
    return ShareFound(FindMaskedImage(name, maskName, scale), transparent);
}

CGraphicResourcesManagerBase::SFound CGraphicResourcesManagerBase::FindMaskBitmap(const char* name, double scale)
{
    return FindNamed(m_bitmapCache, name, "", scale, [&](bool&, bool&) { return LoadMaskBitmap(Key{name, scale}); });
}

CGraphicResourcesManagerBase::SFound CGraphicResourcesManagerBase::FindAlphaMaskBitmap(const char* name, double scale)
{
    // The suffix goes into the cache key alone; the loader gets the plain name, from which it can
    // find the image.
    return FindNamed(m_bitmapCache, name, kAlphaSuffix, scale, [&](bool&, bool&) {
        return LoadAlphaMaskBitmap(Key{name, scale});
    });
}

CGraphicResourcesManagerBase::SFound CGraphicResourcesManagerBase::FindImage(const char* name, double scale)
{
    return FindNamed(m_imageCache, name, "", scale, [&](bool&, bool& t) { return LoadImage(Key{name, scale}, t); });
}

CGraphicResourcesManagerBase::SFound CGraphicResourcesManagerBase::FindMaskedImage(const char* name, const char* maskName,
                                                                                   double scale)
{
    // With no mask the request shares the entry of the plain image instead of making a second one.
    if (IsEmpty(maskName))
        return FindImage(name, scale);
    if (IsEmpty(name))
        return {};
    // The joined text, such as "a.png<+>m.png", exists just for this call, so its address could
    // not serve as a key for the recent look-ups.
    const CoreUtilities::CJoinedText joined{name, kMaskSeparator, maskName};
    KeyView const key{joined.view(), scale};
    return Find(m_imageCache, key,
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
    // The map keeps one holder of the text. A use count of 1 therefore tells ReleaseResources that
    // no resource uses the name.
    m_resourceNames.emplace(std::string(name), shared);
    return shared;
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateBitmapResource(const SFound& found, const char* name,
                                                                         double bitmapScale, double factor, bool fromMaskCache)
{
    // An uncached bitmap gets its first shared pointer here. For a cached one the entry's pointer
    // is copied, and the raised use count is what keeps ReleaseUnused from dropping the entry.
    std::shared_ptr<ISharedBitmap> bitmap = found.uncached ? std::shared_ptr<ISharedBitmap>(found.uncached)
                                            : found.entry  ? found.entry->second.bitmap
                                                           : nullptr;
    if (!bitmap)
        return nullptr;
    auto* resource = new CSharedBitmapResource(std::move(bitmap), found.transparent, this, ShareName(name), factor);
    resource->SetScale(bitmapScale);
    resource->SetFromMaskCache(fromMaskCache);
    return resource;
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateMaskResource(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    // An enlarged SVG is rasterised at the target size: scale 2 gives bitmap scale 2 and factor 1.
    // A PNG at scale 2, or an SVG at 0.5, keeps the bitmap at 1 and passes the scale on as the
    // factor.
    bool const svgHighRes = scale > 1 && IsSVGName(name);
    double const bitmapScale = svgHighRes ? scale : 1.0;
    SFound found = FindMaskBitmap(name, bitmapScale);
    found.transparent = false;
    return CreateBitmapResource(found, name ? name : "", bitmapScale, svgHighRes ? 1.0 : scale, true);
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateAlphaMaskResource(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    bool const svgHighRes = scale > 1 && IsSVGName(name);
    double const bitmapScale = svgHighRes ? scale : 1.0;
    SFound found = FindAlphaMaskBitmap(name, bitmapScale);
    // The flag is cleared on the local copy of the result, so the cache entry keeps its own.
    found.transparent = false;
    return CreateBitmapResource(found, name ? name : "", bitmapScale, svgHighRes ? 1.0 : scale, true);
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateImageResource(const char* name, double scale)
{
    std::lock_guard guard(m_lock);
    if (IsSVGName(name)) {
        SVGCacheItem* item = GetSVGItem(name);
        // The item comes with one reference taken for this call, and it is passed on to the
        // resource. The name cannot be null here, because IsSVGName rejects null.
        return item ? new CSharedSVGResource(item, this, name, scale) : nullptr;
    }
    return CreateBitmapResource(FindImage(name, 1.0), name ? name : "", 1.0, scale, false);
}

ISharedImageResource* CGraphicResourcesManagerBase::CreateMaskedImageResource(const char* name, const char* maskName,
                                                                              double scale)
{
    if (IsEmpty(maskName))
        return CreateImageResource(name, scale);
    std::lock_guard guard(m_lock);
    // The colour name alone decides this, whatever kind of file the mask is. Unlike
    // CreateImageResource, an SVG becomes a bitmap here, since it has to be combined with the
    // mask.
    bool const svgHighRes = scale > 1 && IsSVGName(name);
    double const bitmapScale = svgHighRes ? scale : 1.0;
    const SFound found = FindMaskedImage(name, maskName, bitmapScale);
    const CoreUtilities::CJoinedText resourceName{name ? name : "", kMaskSeparator, maskName};
    return CreateBitmapResource(found, resourceName.c_str(), bitmapScale, svgHighRes ? 1.0 : scale, false);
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
    // At scale 1.0 the entry is itself the base, so there is nothing to scale from and a miss ends
    // the search.
    if (scale == 1.0 || found != cache.end()) {
        if (found == cache.end() || !found->second.bitmap)
            return nullptr;
        return found->second.bitmap->Share();
    }
    auto base = cache.find(KeyView{name, 1.0});
    // The base is not loaded from here; a name whose unscaled picture is not cached yields null.
    if (base == cache.end() || !base->second.bitmap)
        return nullptr;
    ISharedBitmap* copy = AdmitPicture(key, CreateScaledCopy(*base->second.bitmap, scale));
    // A failed or refused copy is stored as an empty entry, so the next request for this scale
    // returns null without scaling again.
    const ImageEntry& entry = Insert(cache, key, copy, base->second.transparent).second;
    return entry.bitmap ? entry.bitmap->Share() : nullptr;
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
    // Unlike a failed bitmap, a failed SVG leaves no entry, so the next request tries to load it
    // again.
    if (!image)
        return nullptr;
    auto* item = new SVGItem(image);
    if (!key.empty()) {
        m_svgCache.emplace(std::string(key), item);
        // The item's initial reference and this one make two: one for the map, one for the caller.
        // An item with an empty name is not stored, and its single reference goes to the caller.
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
    ForgetRecent();
    for (auto entry = cache.begin(); entry != cache.end();) {
        const std::shared_ptr<ISharedBitmap>& bitmap = entry->second.bitmap;
        // The use count shows resources that hold the entry's pointer, the reference count shows
        // shares given out by the Get operations; both must be down to the cache's own. Empty
        // entries are kept, so failures stay remembered.
        if (bitmap && bitmap.use_count() == 1 && bitmap->GetRefCount() == 1) {
            // The size has to be read before the erase, which destroys the bitmap.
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
        ForgetRecent();
        m_bitmapCache.clear();
        m_imageCache.clear();
        // Bitmaps still held by resources or callers live on after this, but they no longer count
        // towards the cap or the memory limit.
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
    // This pointer is itself a holder of a text in the map. Were it still set during the sweep
    // below, that name would have a use count of at least 2 and would stay.
    m_lastName.reset();
    std::erase_if(m_resourceNames, [](const auto& entry) { return entry.second.use_count() == 1; });
    for (auto item = m_svgCache.begin(); item != m_svgCache.end();) {
        // A count of 1 is the map's own reference, so releasing it lets go of the last holder.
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
    // The limit starts at 0, so until one is set, any cached bytes cause a release. Pictures in
    // use are kept, and the total may therefore stay above the limit. The call is virtual, so a
    // derived manager's release runs.
    if (m_memoryLimit < m_cachedBytes)
        ReleaseResources(false);
}

void CGraphicResourcesManagerBase::SetMemoryLimit(std::int64_t bytes)
{
    std::lock_guard guard(m_lock);
    m_memoryLimit = bytes;
}

} // namespace Vesk::Graphics
