#pragma once

#include "framework/core/core/IMessageLog.h"
#include "framework/core/core/IRefCountItem.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/graphics/IConstSVGImage.h"
#include "framework/graphics/IGraphicResourcesManager.h"
#include "framework/graphics/ISharedBitmap.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vesk::Graphics {

using SVGCacheItem = Core::IRefCountItem<const IConstSVGImage&>;

// The caches of a resource manager and the lookups over them; derived managers fill the caches
// through the Load hooks. Names may be confined to a skin folder (SetSkinFolder): they then
// resolve inside it, and a name that escapes it is logged and refused. The decoded pixels the
// caches hold may be capped (SetPictureBytesLimit): a picture that would take them beyond the cap
// is refused (logged once, and refused again by its name without a second decoding). Any thread:
// every operation holds the manager's recursive lock.
class CGraphicResourcesManagerBase : public virtual IGraphicResourcesManager {
public:
    CGraphicResourcesManagerBase();
    ~CGraphicResourcesManagerBase() override;
    CGraphicResourcesManagerBase(const CGraphicResourcesManagerBase&) = delete;
    CGraphicResourcesManagerBase& operator=(const CGraphicResourcesManagerBase&) = delete;

    void Lock() override { m_lock.Lock(); }
    void Unlock() override { m_lock.Unlock(); }
    bool TryLock() override { return m_lock.TryLock(); }
    ISharedBitmap* GetMaskBitmap(const char* name, double scale) override;
    ISharedBitmap* GetAlphaMaskBitmap(const char* name, double scale) override;
    ISharedBitmap* GetImage(const char* name, bool* transparent, double scale) override;
    ISharedBitmap* GetMaskedImage(const char* name, const char* maskName, bool* transparent, double scale) override;
    ISharedImageResource* CreateMaskResource(const char* name, double scale) override;
    ISharedImageResource* CreateAlphaMaskResource(const char* name, double scale) override;
    ISharedImageResource* CreateImageResource(const char* name, double scale) override;
    ISharedImageResource* CreateMaskedImageResource(const char* name, const char* maskName, double scale) override;
    ISharedBitmap* GetScaledBitmap(const char* name, bool fromMaskCache, double scale) override;
    void ReleaseResources(bool all) override;
    void TrimToMemoryLimit() override;
    void SetMemoryLimit(std::int64_t bytes) override;

    // Confines file names to the folder (empty: names are used as given). Main thread, before use.
    void SetSkinFolder(const char* folder);
    // Where refused names are reported (not owned; may be null).
    void SetMessageLog(Core::IMessageLog* log) { m_log = log; }
    std::int64_t GetCachedBytes() const { return m_cachedBytes; }
    // The bytes of decoded pixels the caches may hold (0, as by default: no cap); a new cap forgets
    // the names refused or failed before. Main thread, before use.
    void SetPictureBytesLimit(std::int64_t bytes);
    [[nodiscard]] std::int64_t GetPictureBytesLimit() const { return m_pictureBytesLimit; }
    // An SVG name ends in ".svg" exactly.
    static bool IsSVGName(const char* name);

protected:
    struct Key {
        std::string name;
        double scale;
        bool operator==(const Key& other) const { return name == other.name && scale == other.scale; }
    };
    // A key looked for without a copy of its name.
    struct KeyView {
        std::string_view name;
        double scale;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& key) const { return (*this)(KeyView{key.name, key.scale}); }
        std::size_t operator()(const KeyView& key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        static KeyView View(const Key& key) { return {key.name, key.scale}; }
        static KeyView View(const KeyView& key) { return key; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const
        {
            return View(a).name == View(b).name && View(a).scale == View(b).scale;
        }
    };
    struct ImageEntry {
        // The cache's own share; the resources made of the entry hold it with the cache instead of
        // a share each, so the entry is unused when neither it nor its bitmap has another holder.
        std::shared_ptr<ISharedBitmap> bitmap;
        bool transparent = false;
    };
    using BitmapCache = std::unordered_map<Key, ImageEntry, KeyHash, KeyEqual>;

    virtual ISharedBitmap* LoadMaskBitmap(const Key& key) = 0;
    virtual ISharedBitmap* LoadAlphaMaskBitmap(const Key& key) = 0;
    virtual ISharedBitmap* LoadImage(const Key& key, bool& transparent) = 0;
    virtual ISharedBitmap* LoadMaskedImage(const char* name, const char* maskName, bool& notCacheable, bool& transparent,
                                           double scale) = 0;
    virtual IConstSVGImage* LoadSVG(const char* name);
    // A picture was refused for the cap after it was decoded (a proxy lets its target drop it).
    virtual void OnPictureRefused() {}
    virtual ISharedBitmap* LoadScaledBitmap(const char* name, bool fromMaskCache, double scale) = 0;

    // The SVG item of a name with one reference for the caller, or null.
    SVGCacheItem* GetSVGItem(const char* name);
    // The file a name stands for; false (logged) when the name leaves the skin folder.
    bool ResolveFileName(const char* name, std::string& path);
    // Looks (name, scale) up in a cache, loading a missing copy scaled from (name, 1.0).
    ISharedBitmap* LookUpScaled(BitmapCache& cache, const char* name, double scale);
    void ReleaseUnused(BitmapCache& cache);
    BitmapCache& GetBitmapCache() { return m_bitmapCache; }
    BitmapCache& GetImageCache() { return m_imageCache; }

private:
    // The bitmap a look-up found and whether it is transparent: the cache entry's (null without a
    // bitmap), or the one a load made that is not kept (uncached).
    struct SFound {
        const BitmapCache::value_type* entry = nullptr;
        ISharedBitmap* uncached = nullptr;
        bool transparent = false;
    };
    // Under the lock: the look-ups of the Get operations of the same name, which the Create
    // operations share.
    SFound FindMaskBitmap(const char* name, double scale);
    SFound FindAlphaMaskBitmap(const char* name, double scale);
    SFound FindImage(const char* name, double scale);
    SFound FindMaskedImage(const char* name, const char* maskName, double scale);
    // A share of what a look-up found, owned by the caller (null for nothing).
    static ISharedBitmap* ShareFound(const SFound& found, bool* transparent);
    // Under the lock. The entry of the key, loaded (and admitted) when missing.
    template <class Loader>
    SFound Find(BitmapCache& cache, KeyView key, Loader load);
    // Under the lock. Find for the name with the suffix ("" for none) its kind of entry is kept
    // under, answered first from the recent look-ups.
    template <class Loader>
    SFound FindNamed(BitmapCache& cache, const char* name, const char* suffix, double scale, Loader load);
    // Takes over the bitmap (may be null) as the entry of the key.
    const BitmapCache::value_type& Insert(BitmapCache& cache, KeyView key, ISharedBitmap* bitmap, bool transparent);
    // Forgets the recent look-ups (before entries are erased).
    void ForgetRecent() { m_recent.fill({}); }
    // The bitmap, or null (the bitmap deleted, the refusal logged) when it would take the cached
    // pixels beyond the cap.
    [[nodiscard]] ISharedBitmap* AdmitPicture(KeyView key, ISharedBitmap* bitmap);
    // The shared text of a resource's name (the last one given, or found in m_resourceNames).
    std::shared_ptr<const std::string> ShareName(std::string_view name);
    std::shared_ptr<const std::string> FindSharedName(std::string_view name);
    // A resource over what a look-up found (null for nothing): it holds the entry's share.
    ISharedImageResource* CreateBitmapResource(const SFound& found, const char* name, double bitmapScale, double factor,
                                               bool fromMaskCache);

    BitmapCache m_bitmapCache;
    BitmapCache m_imageCache;
    // The entries of recent look-ups by where the caller's name text is (a skin names each picture
    // with one text, its confined path, for all its widgets), each checked against the entry's key
    // before it is taken: most look-ups of a load hash no name and build no key.
    struct SRecent {
        const BitmapCache* cache = nullptr;
        const char* name = nullptr;
        const BitmapCache::value_type* entry = nullptr;
    };
    static constexpr std::size_t kRecentLookUps = 64;
    std::array<SRecent, kRecentLookUps> m_recent{};
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
    };
    std::unordered_map<std::string, SVGCacheItem*, NameHash, std::equal_to<>> m_svgCache;
    // The names of the pictures that resources were made of, one text for all the resources of a
    // name; those no resource holds are dropped with the unused caches.
    std::unordered_map<std::string, std::shared_ptr<const std::string>, NameHash, std::equal_to<>> m_resourceNames;
    std::shared_ptr<const std::string> m_lastName;
    std::int64_t m_cachedBytes = 0;
    std::int64_t m_memoryLimit = 0;
    std::int64_t m_pictureBytesLimit = 0;
    bool m_pictureRefusalLogged = false;
    System::CCriticalSection m_lock;
    std::string m_skinFolder;
    Core::IMessageLog* m_log = nullptr;
};

} // namespace Vesk::Graphics
