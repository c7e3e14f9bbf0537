#include "framework/core/system/DataFolderModule.h"

#include "framework/core/system/CModulePath.h"
#include "framework/core/system/DataFolder.h"

#include <dlfcn.h>
#include <unistd.h>

namespace Vesk::System {

namespace {

SDataFolderModuleEntry LoadFrom(const std::string& path, const char* entryName)
{
    SDataFolderModuleEntry found;
    found.path = path;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        const char* reason = dlerror();
        found.failure = reason != nullptr ? reason : path;
        return found;
    }
    found.entry = dlsym(handle, entryName);
    if (found.entry == nullptr)
        found.failure = path + " has no entry " + entryName;
    return found;
}

} // namespace

std::vector<std::string> GetDataFolderModuleCandidates(const char* imagePath, const char* moduleName, const char* buildFolder)
{
    std::vector<std::string> candidates;
    if (imagePath != nullptr && imagePath[0] != '\0')
        candidates.push_back(std::string(GetDataFolderOf(imagePath).GetString()) + "/lib/" + moduleName);
    if (buildFolder != nullptr && buildFolder[0] != '\0')
        candidates.push_back(std::string(buildFolder) + "/" + moduleName);
    return candidates;
}

SDataFolderModuleEntry FindDataFolderModuleEntry(const char* moduleName, const char* entryName, const char* buildFolder)
{
    const CModulePath image(nullptr);
    std::string tried;
    for (const std::string& candidate : GetDataFolderModuleCandidates(image.GetPath(), moduleName, buildFolder)) {
        if (::access(candidate.c_str(), R_OK) == 0)
            return LoadFrom(candidate, entryName);
        tried += (tried.empty() ? "" : ", ") + candidate;
    }
    SDataFolderModuleEntry missing;
    missing.failure = std::string(moduleName) + " is in none of " + tried;
    return missing;
}

} // namespace Vesk::System
