#include "framework/appengine/httpget/HttpGetModule.h"

#include "framework/core/system/DataFolderModule.h"

namespace Vesk::AppEngine {

namespace {

#ifdef LUMBRA_HTTP_GET_BUILD_FOLDER
constexpr const char* kBuildFolder = LUMBRA_HTTP_GET_BUILD_FOLDER;
#else
constexpr const char* kBuildFolder = nullptr;
#endif

struct SLoadedModule {
    IHttpGetLibrary* library = nullptr;
    std::string failure;
};

std::string Failure(const std::string& reason)
{
    return "The HTTP client cannot be loaded: " + reason;
}

SLoadedModule LoadModule()
{
    const System::SDataFolderModuleEntry found =
        System::FindDataFolderModuleEntry(kHttpGetModuleName, kHttpGetEntry, kBuildFolder);
    if (found.entry == nullptr)
        return SLoadedModule{nullptr, Failure(found.failure)};
    SLoadedModule loaded;
    loaded.library = reinterpret_cast<HttpGetEntry>(found.entry)(kHttpGetInterfaceVersion);
    if (loaded.library == nullptr)
        loaded.failure = Failure(found.path + " does not speak interface version " + std::to_string(kHttpGetInterfaceVersion));
    return loaded;
}

} // namespace

std::vector<std::string> GetHttpGetModuleCandidates(const char* imagePath)
{
    return System::GetDataFolderModuleCandidates(imagePath, kHttpGetModuleName, kBuildFolder);
}

IHttpGetLibrary* LoadHttpGetLibrary(std::string& failure)
{
    static const SLoadedModule loaded = LoadModule();
    failure = loaded.failure;
    return loaded.library;
}

} // namespace Vesk::AppEngine
