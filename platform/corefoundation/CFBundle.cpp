/*
 * Keeps one live object per canonical path and loads its shared object on request. BundleCreate
 * returns the cached bundle with one more reference or builds a new one, which reads its
 * Info.plist and settles on an executable at once. dlopen waits for BundleLoadExecutable, and
 * symbols can be looked up only after that. The cache holds plain pointers without a reference, so
 * a bundle removes itself when its last reference goes. The cache lock covers lookup and final
 * release; a lock in each bundle covers its library handle.
 */
#include "platform/corefoundation/CFBundle.h"

#include "platform/corefoundation/CFPropertyList.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <tinyxml2.h>

#include <fstream>
#include <iterator>

#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

namespace Vesk::Platform::CF {

namespace {

constexpr const char* kArchFolder = "Contents/x86_64-linux/";

// Bundles alive, by canonical path. Guarded by a mutex that is also held while
// a bundle's count drops to zero, so a lookup never revives a dying bundle.
struct CBundleCache {
    std::mutex lock;
    std::map<std::string, CFBundle*> bundles;
};

CBundleCache& GetCache()
{
    // Never destroyed: bundles still alive at exit may be released from static destructors.
    static auto* cache = new CBundleCache;
    return *cache;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Collects the string values of the top-level dict. A file that is missing or doesn't parse as XML
// gives an empty map.
std::map<std::string, std::string> ReadInfoPlist(const std::string& file)
{
    std::map<std::string, std::string> values;
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS)
        return values;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = root ? root->FirstChildElement("dict") : nullptr;
    if (!dict)
        return values;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        // A value is the element right after its key. Other types are skipped, while an empty
        // string element is kept as "".
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (value && std::string(value->Name()) == "string" && key->GetText())
            values[key->GetText()] = value->GetText() ? value->GetText() : "";
    }
    return values;
}

// The whole Info.plist as a dictionary (+1 reference), or null.
CFDictionaryRef ReadInfoDictionary(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return nullptr;
    std::vector<uint8_t> bytes;
    char chunk[4096];
    // The last, short read sets the stream's fail state but still delivers bytes, so gcount has to
    // be tested as well or the end of the file would be lost.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.insert(bytes.end(), chunk, chunk + in.gcount());
        if (bytes.size() > kPropertyListMaxBytes)
            return nullptr;
    }
    CFTypeRef list = PropertyListCreateWithData(bytes.data(), bytes.size());
    auto* dict = CFCast<CFDictionary>(list);
    // A list whose top object isn't a dictionary is of no use to the caller, so its reference is
    // dropped here.
    if (!dict)
        Release(list);
    return dict;
}

// The executable of a bundle folder whose Info.plist strings are info.
std::string FindExecutable(const std::string& folder, const std::map<std::string, std::string>& info)
{
    std::string name;
    auto it = info.find("CFBundleExecutable");
    // A name with a slash could lead out of the architecture folder, so it is ignored like an
    // empty one and the folder's name is used.
    if (it != info.end() && !it->second.empty() && it->second.find('/') == std::string::npos) {
        name = it->second;
    } else {
        name = folder.substr(folder.rfind('/') + 1);
        size_t dot = name.rfind('.');
        // "Echo.component" becomes "Echo"; a name whose only dot comes first, such as ".echo",
        // stays whole.
        if (dot != std::string::npos && dot > 0)
            name.resize(dot);
    }
    std::string base = folder + "/" + kArchFolder + name;
    if (IsFile(base))
        return base;
    if (IsFile(base + ".so"))
        return base + ".so";
    return std::string();
}

} // namespace

std::string BundleFindExecutable(const std::string& folderPath)
{
    std::string folder = folderPath;
    // FindExecutable takes the name after the last slash, which would be empty for
    // "/a/Echo.component/". A lone "/" is kept.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!IsFolder(folder))
        return std::string();
    return FindExecutable(folder, ReadInfoPlist(folder + "/Contents/Info.plist"));
}

class CFBundle final : public CFObject {
public:
    explicit CFBundle(std::string path) : fPath(std::move(path))
    {
        // A plain file is its own executable and has no Info.plist, so both info members stay
        // empty.
        if (!IsFolder(fPath)) {
            fExecutable = fPath;
            return;
        }
        fInfo = ReadInfoPlist(fPath + "/Contents/Info.plist");
        fInfoDictionary = ReadInfoDictionary(fPath + "/Contents/Info.plist");
        fExecutable = FindExecutable(fPath, fInfo);
    }

    // Closing the library can unmap it, so function pointers obtained through Lookup must not be
    // used after the last release.
    ~CFBundle() override
    {
        Release(fInfoDictionary);
        if (fHandle)
            dlclose(fHandle);
    }

    // The count drops under the cache lock; otherwise BundleCreate could find the bundle after its
    // count reached zero and before it left the map. The delete comes after the lock is released,
    // because dlclose runs the library's finalizers, and one that released a bundle would wait for
    // this lock forever.
    void ReleaseObject() override
    {
        CBundleCache& cache = GetCache();
        {
            std::lock_guard<std::mutex> guard(cache.lock);
            if (ReleaseRef() != 0)
                return;
            auto it = cache.bundles.find(fPath);
            if (it != cache.bundles.end() && it->second == this)
                cache.bundles.erase(it);
        }
        delete this;
    }

    bool IsLoaded() const
    {
        std::lock_guard<std::mutex> guard(fLoadLock);
        return fHandle != nullptr;
    }

    // A repeated call succeeds without a second dlopen, so the one dlclose in the destructor
    // balances it. After a failure the handle stays null and a later call tries again.
    bool Load()
    {
        std::lock_guard<std::mutex> guard(fLoadLock);
        if (fHandle)
            return true;
        if (fExecutable.empty())
            return false;
        // RTLD_NOW makes unresolved functions fail here instead of at their first call; RTLD_LOCAL
        // keeps the library's symbols from resolving those of libraries loaded later.
        fHandle = dlopen(fExecutable.c_str(), RTLD_NOW | RTLD_LOCAL);
        return fHandle != nullptr;
    }

    void* Lookup(const char* name) const
    {
        std::lock_guard<std::mutex> guard(fLoadLock);
        return fHandle ? dlsym(fHandle, name) : nullptr;
    }

    const std::string& GetPath() const { return fPath; }
    const std::string& GetExecutable() const { return fExecutable; }

    // The text belongs to fInfo, which doesn't change after construction, so the pointer is good
    // while the bundle lives.
    const char* GetInfoString(const char* key) const
    {
        auto it = fInfo.find(key);
        return it == fInfo.end() ? nullptr : it->second.c_str();
    }

    CFTypeRef GetInfoValue(const char* key) const { return fInfoDictionary && key ? fInfoDictionary->GetValue(key) : nullptr; }

private:
    std::string fPath;
    CFDictionaryRef fInfoDictionary = nullptr;
    std::string fExecutable;
    std::map<std::string, std::string> fInfo;
    mutable std::mutex fLoadLock;
    void* fHandle = nullptr;
};

CFBundleRef BundleCreate(const char* posixPath)
{
    if (!posixPath || !*posixPath)
        return nullptr;
    char resolved[PATH_MAX];
    // Resolves links and ".." so that different spellings of a path share one cache entry; it
    // fails when the path doesn't exist.
    if (!realpath(posixPath, resolved))
        return nullptr;
    CBundleCache& cache = GetCache();
    // Held through construction as well, so two threads asking for the same path can't build two
    // bundles.
    std::lock_guard<std::mutex> guard(cache.lock);
    auto it = cache.bundles.find(resolved);
    if (it != cache.bundles.end()) {
        it->second->RetainRef();
        return it->second;
    }
    auto* bundle = new CFBundle(resolved);
    cache.bundles.emplace(bundle->GetPath(), bundle);
    // A new object already counts one reference, and that one is the caller's.
    return bundle;
}

CFBundleRef Retain(CFBundleRef bundle)
{
    // The cast selects the overload for CFTypeRef; without it this function would call itself.
    Retain(static_cast<CFTypeRef>(bundle));
    return bundle;
}

void Release(CFBundleRef bundle)
{
    Release(static_cast<CFTypeRef>(bundle));
}

long GetRetainCount(CFBundleRef bundle)
{
    return GetRetainCount(static_cast<CFTypeRef>(bundle));
}

bool BundleIsExecutableLoaded(CFBundleRef bundle)
{
    return bundle && bundle->IsLoaded();
}

bool BundleLoadExecutable(CFBundleRef bundle)
{
    return bundle && bundle->Load();
}

void* BundleGetFunctionPointerForName(CFBundleRef bundle, const char* name)
{
    if (!bundle || !name || !*name)
        return nullptr;
    return bundle->Lookup(name);
}

const char* BundleGetExecutablePath(CFBundleRef bundle)
{
    return bundle ? bundle->GetExecutable().c_str() : "";
}

const char* BundleGetInfoString(CFBundleRef bundle, const char* key)
{
    return bundle && key ? bundle->GetInfoString(key) : nullptr;
}

} // namespace Vesk::Platform::CF

namespace Vesk::Platform::CF {

CFTypeRef BundleGetValueForInfoDictionaryKey(CFBundleRef bundle, const char* key)
{
    return bundle ? bundle->GetInfoValue(key) : nullptr;
}

} // namespace Vesk::Platform::CF
