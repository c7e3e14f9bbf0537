#include "framework/appengine/xmlreader/XmlReaderModule.h"

#include "framework/core/system/CModulePath.h"
#include "framework/core/system/DataFolder.h"

#include <dlfcn.h>
#include <unistd.h>

namespace Vesk::AppEngine {

namespace {

struct SLoadedModule {
    IXmlReaderLibrary* library = nullptr;
    std::string failure;
};

std::string Failure(const std::string& reason)
{
    return "The XML reader cannot be loaded: " + reason;
}

SLoadedModule LoadFrom(const std::string& path)
{
    SLoadedModule loaded;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = dlerror();
        loaded.failure = Failure(reason != nullptr ? reason : path);
        return loaded;
    }
    auto entry = reinterpret_cast<XmlReaderEntry>(dlsym(handle, kXmlReaderEntry));
    if (entry == nullptr) {
        loaded.failure = Failure(path + " has no entry " + kXmlReaderEntry);
        return loaded;
    }
    loaded.library = entry(kXmlReaderInterfaceVersion);
    if (loaded.library == nullptr)
        loaded.failure = Failure(path + " does not speak interface version " + std::to_string(kXmlReaderInterfaceVersion));
    return loaded;
}

SLoadedModule LoadModule()
{
    const System::CModulePath image(nullptr);
    std::string tried;
    for (const std::string& candidate : GetXmlReaderModuleCandidates(image.GetPath())) {
        if (::access(candidate.c_str(), R_OK) == 0)
            return LoadFrom(candidate);
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    return SLoadedModule{nullptr, Failure(std::string(kXmlReaderModuleName) + " is in none of " + tried)};
}

} // namespace

std::vector<std::string> GetXmlReaderModuleCandidates(const char* imagePath)
{
    std::vector<std::string> candidates;
    if (imagePath != nullptr && imagePath[0] != '\0')
        candidates.push_back(std::string(System::GetDataFolderOf(imagePath).GetString()) + "/lib/" + kXmlReaderModuleName);
#ifdef LUMBRA_XML_READER_BUILD_FOLDER
    candidates.push_back(std::string(LUMBRA_XML_READER_BUILD_FOLDER) + "/" + kXmlReaderModuleName);
#endif
    return candidates;
}

IXmlReaderLibrary* LoadXmlReaderLibrary(std::string& failure)
{
    static const SLoadedModule loaded = LoadModule();
    failure = loaded.failure;
    return loaded.library;
}

} // namespace Vesk::AppEngine
